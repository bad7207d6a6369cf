/*
 * Keeps one reader for the whole program and passes authored lists to it, so that this code needs
 * no knowledge of the requirement kinds.
 */
#include "core/ui/WindowRequirements.h"

namespace archipel {

namespace {
WindowRequirements::Reader& TheReader() {
    static WindowRequirements::Reader reader;
    return reader;
}
}  // namespace

void WindowRequirements::SetReader(Reader reader) {
    TheReader() = std::move(reader);
}

const WindowRequirements::Reader& WindowRequirements::CurrentReader() {
    return TheReader();
}

bool WindowRequirements::HasReader() {
    return static_cast<bool>(TheReader());
}

std::unique_ptr<WindowRequirements> WindowRequirements::Read(const nlohmann::json& authored,
                                                             const std::string& origin) {
    // Null here says that no reader is set yet, not that the list is empty.
    if (!TheReader()) return nullptr;
    return TheReader()(authored, origin);
}

bool WindowRequirements::IsEmpty(const nlohmann::json& authored) {
    if (authored.is_null()) return true;
    if (authored.is_array()) return authored.empty();
    if (authored.is_object()) {
        auto it = authored.find("requirements");
        return it == authored.end() || it->is_null() || (it->is_array() && it->empty());
    }
    // A number, string or boolean is never an empty list, so even 0 counts as something authored.
    return false;
}

}  // namespace archipel
