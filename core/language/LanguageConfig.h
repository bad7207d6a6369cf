#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

class LanguageTemplate;

// Settings of the language import tool; the running game does not read it. The tables are kept in
// a spreadsheet whose tab-separated export is imported into the language templates.
class LanguageConfig : public ConfigOf<LanguageConfig> {
public:
    static constexpr size_t kSpreadsheetIdLength = 44;

    // Where imported tables are written.
    std::string folder = "Game/Data/Language/";
    // The spreadsheet document the tables are exported from.
    std::string spreadsheetId;
    // Font and font material the authoring command puts on every text object.
    std::string font;
    std::string fontMaterial;

    bool HasValidSpreadsheetId() const;
    // The address of the document's tab-separated export; empty without a valid id.
    std::string ExportUrl() const;

    // Applies a tab-separated table to the templates: the first row is "key" followed by one
    // language code per column, every further row a key followed by its texts. A cell written
    // "\n" becomes a line break; empty cells and columns of unknown codes are skipped. Returns the
    // number of entries set.
    static int ImportTable(const std::string& tsv, const std::vector<LanguageTemplate*>& templates);

    template <class V>
    void Fields(V& v) {
        v("folder", folder);
        v("spreadsheetId", spreadsheetId);
        v("font", font);
        v("fontMaterial", fontMaterial);
    }
};

}  // namespace archipel
