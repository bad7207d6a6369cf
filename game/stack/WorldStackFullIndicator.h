#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class UIWorldSpaceIcon;

// A world marker that pops up while the storage is full.
//
// Authored: `icon` (path of an object with a UIWorldSpaceIcon; default: this object's own).
class WorldStackFullIndicator : public engine::ComponentOf<WorldStackFullIndicator, MonoBase> {
public:
    engine::Ref<UIWorldSpaceIcon> icon;

    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("icon", iconPath_);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string iconPath_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
