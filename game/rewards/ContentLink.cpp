/*
 * Checks an authored address and passes it to the engine's link service. Open tests for an empty
 * address before IsSafe, so that a missing address and a refused one give different warnings.
 */
#include "game/rewards/ContentLink.h"

#include <fmt/format.h>

#include "core/app/Log.h"
#include "engine/Engine.h"

namespace archipel {

bool ContentLink::IsSafe(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > kMaxLength || !url.starts_with(scheme)) return false;
    // Printable ASCII without blanks: nothing the opener could split or read as a second argument.
    for (const char c : url)
        if (c <= ' ' || c > '~' || c == '"' || c == '\\') return false;
    return true;
}

bool ContentLink::Open(const std::string& url, std::string_view what) {
    if (url.empty()) {
        Log::Wrn(fmt::format("No {} address is set", what));
        return false;
    }
    if (!IsSafe(url)) {
        Log::Wrn(fmt::format("The {} address is not a plain https address; it is not opened", what));
        return false;
    }
    auto* engine = engine::Engine::CurrentOrNull();
    auto* links = engine ? engine->Services().links.get() : nullptr;
    // Without a running engine or a link service nothing opens, and no warning is logged.
    if (!links) return false;
    Log::Msg("Open link: " + url);
    return links->Open(url);
}

}  // namespace archipel
