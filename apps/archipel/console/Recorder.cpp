/*
 * Keeps a console session as lines of JSON and reads such a record back with strict checks. The
 * header holds what the start depends on: seed, clock, settings, environment and data files. Pin
 * must fill the open options before Capture copies them, because Capture writes zero for a seed,
 * clock or offset that is still unset. SessionRecorder writes the header when built, one line per
 * command through the console's callbacks, and an end line with hashes of the final state. Parse
 * accepts the same lines in that order, so the writing and reading functions must change together.
 */
#include "apps/archipel/console/Recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

#include <fmt/format.h>

#include "apps/archipel/console/WorldState.h"
#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/WallClock.h"

namespace archipel {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A record may be long (a day of commands), but not unboundedly so.
constexpr size_t kMaxRecordBytes = size_t{256} << 20;

// The standard 64-bit FNV-1a start value and prime. Changing either makes hashes in existing
// records stop matching.
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

// Takes the running hash, so calls can be chained: hashing "a" and then "b" gives the same as
// hashing "ab". An empty text returns the hash unchanged.
uint64_t Fnv(uint64_t hash, std::string_view text) {
    for (const char c : text) {
        // Without the cast a signed char such as 0xE9 would be sign-extended and flip the upper 56
        // bits too, giving other hashes on platforms where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

// Decides whether bytes can be stored as JSON text or need base64. It has to be strict: a wrong
// yes would let the writer put replacement characters in place of the bad bytes, and the original
// bytes would be lost.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        // The lead byte gives the number of bytes that follow. 0xC0 and 0xC1 could only start
        // overlong two-byte forms, and a lead above 0xF4 lies past the last code point. A stray
        // continuation byte, 0x80 to 0xBF, matches no case and fails.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // i + extra is the index of the last byte needed. With 3 bytes, i = 1 and extra = 2 that
        // is index 3, so the sequence is cut off.
        if (extra > 0 && i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        // Overlong three-byte forms, surrogates and code points above U+10FFFF.
        if (extra == 2) {
            // The second byte is enough to tell: E0 9F would stay below U+0800, and ED A0 would
            // begin the surrogates at U+D800.
            const auto d = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return false;
        }
        if (extra == 3) {
            // F0 8F would stay below U+10000, and F4 90 would be U+110000.
            const auto d = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) return false;
        }
        i += extra + 1;
    }
    return true;
}

// The position of a character is its six-bit value; the encoder indexes this string and the
// decoder searches it.
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of three bytes becomes four characters, and a short last group is filled with "=".
// The single byte 0x4D splits into 19 and 16 and gives "TQ==", and the reserve is (1 + 2) / 3 * 4
// = 4.
std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t block = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) block |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) block |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kBase64[(block >> 18) & 63]);
        out.push_back(kBase64[(block >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kBase64[(block >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kBase64[block & 63] : '=');
    }
    return out;
}

// Returns nullopt for a length that is not a multiple of four, a foreign character or misplaced
// padding; line breaks count as foreign. An empty text is valid and gives an empty string. "TQ=="
// gives the block 0x4D0000 with two paddings, so just the byte 0x4D is kept.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t block = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            uint32_t value = 0;
            // Padding counts only in the last two places of the last group. Anywhere else "="
            // reaches the alphabet search and fails there, and "TQ=A" fails because a character
            // follows padding.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else {
                if (padding > 0) return std::nullopt;
                const auto at = kBase64.find(c);
                if (at == std::string_view::npos) return std::nullopt;
                value = static_cast<uint32_t>(at);
            }
            block = (block << 6) | value;
        }
        out.push_back(static_cast<char>((block >> 16) & 0xFF));
        if (padding < 2) out.push_back(static_cast<char>((block >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<char>(block & 0xFF));
    }
    return out;
}

// The data folder's service logs are only ever appended to, never read, so a boot does not
// depend on them; temporary files belong to writes in flight.
bool Recorded(const fs::path& file) {
    const std::string name = file.filename().string();
    // Capture applies this to folders as well as files. The ".tmp-" may stand anywhere in the
    // name, while ".jsonl" must be the extension.
    return file.extension() != ".jsonl" && name.find(".tmp-") == std::string::npos;
}

// Both kinds of slash are refused on every platform, so a record names entries directly inside the
// data folder: "a/b" and ".." fail.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Reads the members of one line of a record, with messages that name the line.
class LineReader {
public:
    // Keeps a reference to the document and not a copy, so the document must outlive the reader.
    LineReader(const Json& doc, std::string where) : doc_(doc), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw RecordError(where_ + ": " + what); }

    // A member that is present but null is returned, not reported as missing. The "remote" member
    // relies on this.
    const Json& At(const char* key) const {
        auto it = doc_.find(key);
        if (it == doc_.end()) Fail(fmt::format("\"{}\" is missing", key));
        return *it;
    }
    int64_t Integer(const char* key, int64_t min, int64_t max) const {
        const Json& value = At(key);
        if (!value.is_number_integer()) Fail(fmt::format("\"{}\" must be a whole number", key));
        // Checked before the conversion, because 18446744073709551615 would become -1 as int64_t,
        // a value that the range of utcOffset accepts. The cast of max needs max to be at least
        // zero.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
            Fail(fmt::format("\"{}\" must be at most {}", key, max));
        const int64_t n = value.get<int64_t>();
        if (n < min || n > max) Fail(fmt::format("\"{}\" must be from {} to {}", key, min, max));
        return n;
    }
    // The seed may use all 64 bits, which Integer cannot return. The second test admits a
    // non-negative number that is stored as signed.
    uint64_t Unsigned(const char* key) const {
        const Json& value = At(key);
        if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
            Fail(fmt::format("\"{}\" must be a whole number from 0", key));
        return value.get<uint64_t>();
    }
    double Number(const char* key) const {
        const Json& value = At(key);
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            Fail(fmt::format("\"{}\" must be a number", key));
        return value.get<double>();
    }
    std::string String(const char* key) const {
        const Json& value = At(key);
        if (!value.is_string()) Fail(fmt::format("\"{}\" must be a text", key));
        return value.get<std::string>();
    }
    bool Bool(const char* key) const {
        const Json& value = At(key);
        if (!value.is_boolean()) Fail(fmt::format("\"{}\" must be true or false", key));
        return value.get<bool>();
    }
    const std::string& Where() const { return where_; }

private:
    const Json& doc_;
    std::string where_;
};

// Checks the kind and version before the other members, so a foreign file or another version is
// reported as such and not as a missing member.
SessionRecord::Header ReadHeader(const LineReader& r, const Json& doc) {
    if (!doc.contains("record"))
        r.Fail("this is not a session record: its first line must be the header, with \"record\"");
    const Json& kind = r.At("record");
    if (!kind.is_string() || kind.get<std::string>() != SessionRecord::kKind)
        r.Fail(fmt::format("this is not a session record (\"record\" must be \"{}\")", SessionRecord::kKind));
    const int64_t version = r.Integer("version", 0, std::numeric_limits<int32_t>::max());
    if (version != SessionRecord::kVersion)
        r.Fail(fmt::format("record version {} is not one this build reads (it reads {})", version,
                           SessionRecord::kVersion));
    SessionRecord::Header header;
    header.seed = r.Unsigned("seed");
    header.clock = r.Number("clock");
    if (header.clock < 0 || header.clock > static_cast<double>(Console::kLatestUnix))
        r.Fail("\"clock\" is outside the Unix times the game keeps");
    // The offset is in seconds, up to 14 hours either way, which is 50400.
    header.utcOffset = static_cast<int32_t>(r.Integer("utcOffset", -14 * 3600, 14 * 3600));
    header.tutorials = r.Bool("tutorials");
    header.contentDir = r.String("contentDir");
    header.contentHash = r.String("contentHash");

    // Three cases are kept apart: null means no remote file was given, an object without "text"
    // means one was given but could not be read, and "text" holds its content.
    const Json& remote = r.At("remote");
    if (!remote.is_null()) {
        if (!remote.is_object()) r.Fail("\"remote\" must be null or an object");
        LineReader remoteReader(remote, r.Where() + ", \"remote\"");
        header.remoteGiven = true;
        if (remote.contains("text")) header.remoteText = remoteReader.String("text");
    }

    const Json& environment = r.At("environment");
    if (!environment.is_object()) r.Fail("\"environment\" must be an object");
    for (const auto& [name, value] : environment.items()) {
        // Null means the variable was unset, which is different from set to an empty text.
        if (value.is_null())
            header.environment[name] = std::nullopt;
        else if (value.is_string())
            header.environment[name] = value.get<std::string>();
        else
            r.Fail(fmt::format("\"environment\": \"{}\" must be a text or null", name));
    }

    const Json& files = r.At("dataFiles");
    if (!files.is_array()) r.Fail("\"dataFiles\" must be an array");
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].is_object()) r.Fail(fmt::format("\"dataFiles\"[{}] must be an object", i));
        LineReader f(files[i], fmt::format("{}, \"dataFiles\"[{}]", r.Where(), i));
        SessionRecord::DataFile file;
        file.name = f.String("name");
        if (!PlainFileName(file.name)) f.Fail(fmt::format("\"{}\" is not a plain file name", file.name));
        // The first key found decides, in the order folder, text, base64. A "folder" of false is
        // refused, since a file is written without that key.
        if (files[i].contains("folder")) {
            if (!f.Bool("folder")) f.Fail("\"folder\" must be true");
            file.folder = true;
        } else if (files[i].contains("text")) {
            file.bytes = f.String("text");
        } else if (files[i].contains("base64")) {
            auto bytes = Base64Decode(f.String("base64"));
            if (!bytes) f.Fail("\"base64\" is not base64");
            file.bytes = std::move(*bytes);
        } else {
            f.Fail("a data file needs \"text\", \"base64\" or \"folder\"");
        }
        // Two entries of one name would leave it open which content counts.
        for (const auto& other : header.dataFiles)
            if (other.name == file.name) f.Fail(fmt::format("\"{}\" is there twice", file.name));
        header.dataFiles.push_back(std::move(file));
    }
    return header;
}

}  // namespace

// Pads to 16 lower-case hex digits, so equal hashes are equal strings. An empty text gives
// "cbf29ce484222325".
std::string HashText(std::string_view text) {
    return fmt::format("{:016x}", Fnv(kFnvOffset, text));
}

// Capture stores the value of each of these variables in the header, so a name added here is
// recorded from then on.
const std::vector<std::string>& SessionRecord::EnvironmentNames() {
    static const std::vector<std::string> names{"ARCHIPEL_AD_PLATFORM", "ARCHIPEL_TERMS_URL"};
    return names;
}

// Covers the relative paths and the bytes of the files, so moving the whole folder keeps the hash
// while renaming or editing a file changes it. A file that cannot be read counts with a fixed text
// instead of failing.
std::string SessionRecord::ContentHash(const fs::path& contentFolder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentFolder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified, so without the sort equal folders could hash differently.
    std::sort(files.begin(), files.end());
    uint64_t hash = kFnvOffset;
    for (const auto& file : files) {
        const std::string relative = file.lexically_relative(contentFolder).generic_string();
        hash = Fnv(hash, relative);
        // The zero byte keeps path and content apart: path "a" with content "bc" would otherwise
        // hash like "ab" with "c". The length is given because a string_view made from the bare
        // literal would be empty.
        hash = Fnv(hash, std::string_view("\0", 1));
        const auto read = engine::ReadWholeFile(file);
        hash = Fnv(hash, read.Ok() ? read.text : std::string("(unreadable)"));
        hash = Fnv(hash, std::string_view("\0", 1));
    }
    return fmt::format("{:016x}", hash);
}

// Fills just the options that are unset and writes them back, so the same options can serve both
// the session and Capture. Call it before either uses them.
void SessionRecord::Pin(HostOptions& options) {
    if (!options.seed) {
        std::random_device device;
        // Two 32-bit draws, one shifted into the upper half, make the 64-bit seed.
        options.seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    if (!options.startUnix) options.startUnix = std::floor(engine::WallClock::SystemNow());
    if (!options.utcOffset) options.utcOffset = engine::WallClock::System().UtcOffset();
}

// Takes a snapshot of the starting state, so it must run before the session changes the data
// folder.
SessionRecord::Header SessionRecord::Capture(const HostOptions& options) {
    Header header;
    header.seed = options.seed.value_or(0);
    header.clock = options.startUnix.value_or(0.0);
    header.utcOffset = options.utcOffset.value_or(0);
    header.tutorials = options.tutorials;
    header.contentDir = fs::absolute(options.contentFolder).lexically_normal().string();
    header.contentHash = ContentHash(options.contentFolder);
    // A failed read is not an error here: remoteGiven stays true with no text, and the header
    // keeps that difference.
    if (options.remoteFile) {
        header.remoteGiven = true;
        const auto read = engine::ReadWholeFile(*options.remoteFile);
        if (read.Ok()) header.remoteText = read.text;
    }
    for (const auto& name : EnvironmentNames()) {
        const char* value = std::getenv(name.c_str());
        header.environment[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    std::error_code ec;
    // Looks at the top level only. Folders are recorded by name, without what is in them.
    for (auto it = fs::directory_iterator(options.dataFolder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!Recorded(it->path())) continue;
        // A separate error code, so a failed type test does not end the loop, which stops on ec.
        std::error_code kind;
        if (it->is_regular_file(kind))
            files.push_back(it->path());
        else if (it->is_directory(kind))
            folders.push_back(it->path());
    }
    // Sorted so that the header does not depend on directory order; folders go before files.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders)
        header.dataFiles.push_back(DataFile{folder.filename().string(), {}, true});
    for (const auto& file : files) {
        const auto read = engine::ReadWholeFile(file);
        // Unlike the content hash, this must fail: a record that lacks a data file would describe
        // another starting state.
        if (!read.Ok()) throw RecordError("the data folder cannot be recorded: " + read.error);
        header.dataFiles.push_back(DataFile{file.filename().string(), read.text});
    }
    return header;
}

// The counterpart of ReadHeader; both must agree on keys and on the meaning of null. The ordered
// JSON type keeps the members in the order given here.
Json SessionRecord::HeaderJson(const Header& header) {
    Json remote = nullptr;
    if (header.remoteGiven) {
        remote = Json::object();
        if (header.remoteText) remote["text"] = *header.remoteText;
    }
    Json environment = Json::object();
    for (const auto& [name, value] : header.environment)
        environment[name] = value ? Json(*value) : Json(nullptr);
    Json files = Json::array();
    for (const auto& file : header.dataFiles) {
        // Beside its name an entry gets exactly one of folder, text or base64.
        Json entry{{"name", file.name}};
        if (file.folder)
            entry["folder"] = true;
        else if (IsUtf8(file.bytes))
            entry["text"] = file.bytes;
        else
            entry["base64"] = Base64Encode(file.bytes);
        files.push_back(std::move(entry));
    }
    return Json{{"record", kKind},
                {"version", kVersion},
                {"seed", header.seed},
                {"clock", header.clock},
                {"utcOffset", header.utcOffset},
                {"tutorials", header.tutorials},
                {"contentDir", header.contentDir},
                {"contentHash", header.contentHash},
                {"remote", std::move(remote)},
                {"environment", std::move(environment)},
                {"dataFiles", std::move(files)}};
}

// The recordLine member is not written; Parse sets it from the position in the file.
Json SessionRecord::CommandJson(const Command& command) {
    Json out{{"session", command.session}, {"frame", command.frame}};
    // A line that is not UTF-8 text keeps its bytes.
    if (IsUtf8(command.line))
        out["line"] = command.line;
    else
        out["lineBase64"] = Base64Encode(command.line);
    return out;
}

// The "player" and "world" members hold the hashes, not the states themselves.
Json SessionRecord::EndJson(const End& end) {
    return Json{{"end", true},           {"session", end.session},
                {"frame", end.frame},    {"commands", end.commands},
                {"failed", end.failed},  {"player", end.playerHash},
                {"world", end.worldHash}};
}

// Uses the same dump settings as SessionRecorder::WriteLine. Line breaks inside strings are
// escaped, so a raw one only ends a line. The replace handler matters for strings that IsUtf8 has
// not checked, such as contentDir, which could otherwise make dump throw.
std::string SessionRecord::Text() const {
    auto line = [](const Json& doc) {
        return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    std::string text = line(HeaderJson(header));
    for (const auto& command : commands) text += line(CommandJson(command));
    if (end) text += line(EndJson(*end));
    return text;
}

// The size limit goes to the read itself, and a missing file gets a message of its own.
SessionRecord SessionRecord::Read(const fs::path& file) {
    const auto read = engine::ReadWholeFile(file, kMaxRecordBytes);
    if (read.status == engine::FileRead::Status::Missing)
        throw RecordError("cannot read the record '" + file.string() + "': there is no such file");
    if (!read.Ok()) throw RecordError("cannot read the record: " + read.error);
    return Parse(read.text, file.string());
}

// The first line that is not blank must be the header, then come the commands, then at most one
// end line. A record without an end line is accepted and leaves end empty. The first problem found
// throws a RecordError that names the origin.
SessionRecord SessionRecord::Parse(const std::string& text, const std::string& origin) {
    SessionRecord record;
    if (text.empty()) throw RecordError(origin + ": the record is empty");
    size_t lineNumber = 0;
    size_t start = 0;
    bool headerRead = false;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        // A last line without its line break may still be complete, so it is parsed as usual. The
        // flag only changes the message if that parse fails.
        const bool cut = stop == std::string::npos;
        if (cut) stop = text.size();
        const std::string_view line(text.data() + start, stop - start);
        start = stop + 1;
        ++lineNumber;
        const std::string where = fmt::format("{} line {}", origin, lineNumber);
        // Blank lines are skipped after they are counted, so the numbers in messages match the
        // file. They may also follow the end line.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        Json doc;
        try {
            doc = engine::JsonText::Parse<Json>(line);
        } catch (const std::exception& e) {
            if (cut) throw RecordError(where + ": the record is cut off in the middle of a line");
            throw RecordError(where + ": not a JSON line: " + e.what());
        }
        if (!doc.is_object()) throw RecordError(where + ": expected a JSON object");
        const LineReader r(doc, where);
        if (!headerRead) {
            record.header = ReadHeader(r, doc);
            headerRead = true;
            continue;
        }
        if (record.end) throw RecordError(where + ": nothing may follow the end line");
        if (doc.contains("end")) {
            if (!r.Bool("end")) r.Fail("\"end\" must be true");
            End end;
            end.session = static_cast<int>(r.Integer("session", 0, std::numeric_limits<int32_t>::max()));
            end.frame = r.Integer("frame", 0, std::numeric_limits<int64_t>::max());
            end.commands = static_cast<size_t>(r.Integer("commands", 0, std::numeric_limits<int64_t>::max()));
            // Catches lines lost from the middle, which would each still parse.
            if (end.commands != record.commands.size())
                r.Fail(
                    fmt::format("the end line counts {} commands, but the record holds {}: lines are missing",
                                end.commands, record.commands.size()));
            const Json& failed = r.At("failed");
            if (!failed.is_array()) r.Fail("\"failed\" must be an array of command numbers");
            for (const auto& index : failed) {
                // The indexes start at 0 and must rise strictly. With 3 commands [0, 2] passes,
                // while [2, 0], [1, 1] and [3] fail.
                if (!index.is_number_unsigned() || index.get<uint64_t>() >= end.commands ||
                    (!end.failed.empty() && index.get<size_t>() <= end.failed.back()))
                    r.Fail("\"failed\" must hold the numbers of recorded commands, in increasing order");
                end.failed.push_back(index.get<size_t>());
            }
            end.playerHash = r.String("player");
            end.worldHash = r.String("world");
            record.end = std::move(end);
            continue;
        }
        Command command;
        command.session = static_cast<int>(r.Integer("session", 0, std::numeric_limits<int32_t>::max()));
        command.frame = r.Integer("frame", 0, std::numeric_limits<int64_t>::max());
        if (doc.contains("lineBase64")) {
            auto bytes = Base64Decode(r.String("lineBase64"));
            if (!bytes) r.Fail("\"lineBase64\" is not base64");
            command.line = std::move(*bytes);
        } else {
            command.line = r.String("line");
        }
        command.recordLine = lineNumber;
        // Session and frame are compared as a pair and may repeat. After session 0 frame 5,
        // another frame 5 or session 1 frame 0 passes, but session 0 frame 4 fails.
        if (!record.commands.empty()) {
            const auto& last = record.commands.back();
            if (command.session < last.session ||
                (command.session == last.session && command.frame < last.frame))
                r.Fail("a command cannot start before the one recorded above it");
        }
        record.commands.push_back(std::move(command));
    }
    if (!headerRead) throw RecordError(origin + ": the record has no header line");
    return record;
}

// The hashes are taken over the dumped text, so a change in member order or number format changes
// them too. Without a player the hash is that of the text "null".
SessionDigest DigestSession(Console& console) {
    SessionDigest digest;
    digest.player = App::Player ? SaveManager::Serialize(*App::Player) : Json(nullptr);
    digest.world = DescribeWorld(console.Host().Engine());
    digest.playerHash = HashText(digest.player.dump());
    digest.worldHash = HashText(digest.world.dump());
    return digest;
}

// Empties an existing file and writes the header at once. A failure here throws, so the caller
// learns of it before the session starts, while a later one only prints a warning. Binary mode
// keeps the line breaks the same on each platform.
SessionRecorder::SessionRecorder(const fs::path& file, const SessionRecord::Header& header) : file_(file) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) throw RecordError("cannot write the record '" + file.string() + "'");
    WriteLine(SessionRecord::HeaderJson(header));
    if (broken_) throw RecordError("cannot write the record '" + file.string() + "'");
}

// The callbacks hold this recorder's address, so it must stay alive and in place until End clears
// them. Parse compares the end line's count with the command lines, so each onCommand needs
// exactly one onAnswer.
void SessionRecorder::Attach(Console& console) {
    console.onCommand = [this](const Console::CommandStart& start) {
        WriteLine(
            SessionRecord::CommandJson(SessionRecord::Command{start.session, start.frame, start.line, 0}));
    };
    console.onAnswer = [this](const Console::Json& answer) {
        const auto ok = answer.find("ok");
        // An answer without "ok" counts as failed. The index is taken before the count goes up: if
        // the second of three commands fails, failed_ holds 1.
        if (ok == answer.end() || *ok != true) failed_.push_back(commands_);
        ++commands_;
    };
}

// Call it once the last command has been answered, since the digest is of the state at this
// moment.
void SessionRecorder::End(Console& console) {
    const SessionDigest digest = DigestSession(console);
    SessionRecord::End end;
    end.session = console.Session();
    end.frame = console.Frame();
    end.commands = commands_;
    end.failed = failed_;
    end.playerHash = digest.playerHash;
    end.worldHash = digest.worldHash;
    WriteLine(SessionRecord::EndJson(end));
    // Parse refuses anything after the end line, so the recorder stops listening here. It may be
    // destroyed afterwards.
    console.onCommand = nullptr;
    console.onAnswer = nullptr;
}

// Flushes after each line, so a crash leaves the finished lines in the file. After the first
// failure nothing more is written, which avoids a record with a gap in the middle, and the warning
// is printed once.
void SessionRecorder::WriteLine(const Json& line) {
    if (broken_) return;
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (out_) return;
    // The game goes on without its record rather than stop in the middle of a command.
    broken_ = true;
    std::cerr << "archipel: the record '" << file_.string() << "' cannot be written any more; "
              << "the session goes on unrecorded\n";
}

}  // namespace archipel
