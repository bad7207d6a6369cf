/*
 * Turns a tab-separated export into template entries: the text is split into rows and cells,
 * header codes are matched to templates, and each filled cell is unescaped and stored under its
 * row's key. It also checks the spreadsheet id before building the export address from it.
 */
#include "core/language/LanguageConfig.h"

#include "core/language/LanguageTemplate.h"

namespace archipel {

namespace {

// Empty parts are kept so that columns stay aligned: "a,,b" split at the comma gives three parts,
// and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(std::move(current));
    return parts;
}

// Only a backslash followed by n is replaced; any other backslash, including one at the end of the
// cell, stays as written.
std::string Unescape(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

}  // namespace

bool LanguageConfig::HasValidSpreadsheetId() const {
    if (spreadsheetId.size() != kSpreadsheetIdLength) return false;
    for (char c : spreadsheetId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string LanguageConfig::ExportUrl() const {
    if (!HasValidSpreadsheetId()) return {};
    return "https://docs.google.com/spreadsheets/d/" + spreadsheetId + "/export?format=tsv";
}

int LanguageConfig::ImportTable(const std::string& tsv, const std::vector<LanguageTemplate*>& templates) {
    auto rows = Split(tsv, '\n');
    if (rows.empty()) return 0;
    // With CRLF line ends a carriage return would stick to the last header code, which would then
    // match no template.
    for (auto& row : rows)
        if (!row.empty() && row.back() == '\r') row.pop_back();
    const auto header = Split(rows[0], '\t');
    // Column i (from 1) goes to the template with the header's code, if there is one.
    std::vector<LanguageTemplate*> columns(header.size(), nullptr);
    // Column 0 holds the keys. When two templates share a code, the first one gets the texts.
    for (size_t i = 1; i < header.size(); ++i)
        for (auto* tpl : templates)
            if (tpl && !header[i].empty() && tpl->languageCode == header[i]) {
                columns[i] = tpl;
                break;
            }
    int count = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto cells = Split(rows[r], '\t');
        if (cells.empty() || cells[0].empty()) continue;
        // Rows may be shorter than the header, and cells beyond its last column are ignored.
        for (size_t i = 1; i < cells.size() && i < columns.size(); ++i) {
            if (!columns[i] || cells[i].empty()) continue;
            columns[i]->AddOrUpdate(cells[0], Unescape(cells[i]));
            // Counts writes, not distinct keys: a key that appears in two rows is counted for
            // both, and the later text stays.
            ++count;
        }
    }
    return count;
}

}  // namespace archipel
