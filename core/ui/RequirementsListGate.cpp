/*
 * Builds a window's requirement gate from authored JSON and installs the callbacks that connect
 * windows, requirement kinds and the window manager.
 */
#include "core/ui/RequirementsListGate.h"

#include "core/items/WindowRequirement.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"

namespace archipel {

std::unique_ptr<WindowRequirements> RequirementsListGate::Read(const nlohmann::json& authored,
                                                               const std::string& origin) {
    auto gate = std::make_unique<RequirementsListGate>();
    // Wrapping a bare array lets both authored forms go through the same object reader.
    const nlohmann::json doc = authored.is_array() ? nlohmann::json{{"requirements", authored}} : authored;
    FieldReader reader(origin, FieldReader::Lists::Replace);
    try {
        reader.ReadObject(doc, gate->list);
    } catch (const FieldError& e) {
        throw engine::ContentError(e.what());
    }
    return gate;
}

void RequirementsListGate::Install() {
    WindowRequirements::SetReader(&RequirementsListGate::Read);
    WindowRequirement::isWindowOpened = [](WindowID id) {
        // Looked up at each query, so Install can run before a manager exists; until then every
        // window counts as closed.
        auto* manager = WindowManager::Instance();
        return manager && manager->IsOpened(id);
    };
}

}  // namespace archipel
