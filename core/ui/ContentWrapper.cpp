/*
 * Reads a not-enough popup entry from JSON and writes it back. Reading changes only the keys
 * present, while writing emits all five, with the item as its id and the window as a number.
 */
#include "core/ui/ContentWrapper.h"

#include "engine/Engine.h"

namespace archipel {

void ContentWrapper::ReadJson(FieldReader& reader, const nlohmann::json& j) {
    if (!j.is_object()) reader.Fail("expected an object");
    auto read = [&](const char* key, auto& member) {
        auto it = j.find(key);
        // A missing key leaves the member at its current value.
        if (it == j.end()) return;
        reader.Enter(key);
        reader.Read(*it, member);
        reader.Leave();
    };
    read("itemConfig", itemConfig);
    read("message", message);
    read("btnText", btnText);
    if (auto it = j.find("windowToOpen"); it != j.end()) {
        reader.Enter("windowToOpen");
        // ReadWindowID reports a bad value by throwing, so the error is passed to the reader while
        // the key is still entered.
        try {
            windowToOpen = ReadWindowID(*it);
        } catch (const engine::ContentError& e) {
            reader.Fail(e.what());
        }
        reader.Leave();
    }
    read("shopPage", shopPage);
}

OrderedJson ContentWrapper::WriteJson() const {
    OrderedJson out = OrderedJson::object();
    out["itemConfig"] = itemConfig.id;
    out["message"] = message;
    out["btnText"] = btnText;
    out["windowToOpen"] = static_cast<int32_t>(windowToOpen);
    out["shopPage"] = shopPage;
    return out;
}

}  // namespace archipel
