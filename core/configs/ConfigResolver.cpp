/*
 * Turns typed text into a configuration in two stages: an exact content name or numeric id first,
 * then a comparison of squashed names and titles. Find and Resolve share both stages, but Find
 * answers nullptr where Resolve throws ArgumentError. Both test registry_ first, because FindExact
 * and FindLoose dereference it unchecked.
 */
#include "core/configs/ConfigResolver.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/JsonText.h"

#include "core/common/CommandArgs.h"

namespace archipel {

namespace {

bool Accepted(const ScriptableConfig& config, ConfigResolver::Accept accept) {
    return !accept || accept(config);
}

std::string WithArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", noun);
}

}  // namespace

std::string ConfigResolver::Squash(std::string_view text) {
    std::string out;
    // The casts to unsigned char matter: isspace and tolower are undefined for negative char
    // values.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ScriptableConfig* ConfigResolver::FindExact(std::string_view text) const {
    // Names go first, so a configuration named "12" wins over the one whose id is 12.
    if (auto* byName = registry_->FindByName(std::string(text))) return byName;
    uint64_t id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    // The number must use up the whole text: "12" is an id, "12a" is not.
    if (ec == std::errc() && ptr == end && !text.empty()) return registry_->Find(id);
    return nullptr;
}

std::vector<ScriptableConfig*> ConfigResolver::FindLoose(std::string_view text, Accept accept) const {
    std::vector<ScriptableConfig*> found;
    const std::string key = Squash(text);
    // Text made of blanks alone squashes to nothing and would otherwise match every empty title.
    if (key.empty()) return found;
    for (auto* config : registry_->All()) {
        if (!Accepted(*config, accept)) continue;
        bool match = Squash(config->name) == key;
        if (!match) {
            // Titles are authored fields of some kinds only; their written form has them all.
            const OrderedJson fields = config->ToJson();
            const auto title = fields.find("title");
            match = title != fields.end() && title->is_string() && Squash(title->get<std::string>()) == key;
        }
        if (match) found.push_back(config);
    }
    return found;
}

ScriptableConfig* ConfigResolver::Find(std::string_view text, Accept accept) const {
    if (!registry_) return nullptr;
    if (auto* exact = FindExact(text); exact && Accepted(*exact, accept)) return exact;
    const auto loose = FindLoose(text, accept);
    return loose.size() == 1 ? loose.front() : nullptr;
}

ScriptableConfig& ConfigResolver::Resolve(std::string_view text, std::string_view noun, Accept accept) const {
    if (!registry_) throw ArgumentError("no content is loaded");
    ScriptableConfig* exact = FindExact(text);
    // An exact hit of an unwanted kind does not end the search: an accepted configuration may
    // still match loosely, for example by its title. The hit is kept for the refusal below.
    if (exact && Accepted(*exact, accept)) return *exact;
    const auto loose = FindLoose(text, accept);
    if (loose.size() == 1) return *loose.front();
    if (loose.size() > 1) {
        std::string names;
        for (const auto* config : loose) names += (names.empty() ? "" : ", ") + config->name;
        throw ArgumentError(
            fmt::format("'{}' could be any of {}; give the id or the exact name", engine::JsonText::Clip(text, 40), names));
    }
    if (exact)
        throw ArgumentError(fmt::format("'{}' is a {}, not {}", engine::JsonText::Clip(text, 40), exact->Kind(), WithArticle(noun)));
    throw ArgumentError(fmt::format("unknown {} '{}'", noun, engine::JsonText::Clip(text, 40)));
}

}  // namespace archipel
