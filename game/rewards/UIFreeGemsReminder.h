#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// The reminder of the main interface that free gems can be collected: its content (the authored
// button beneath it, which opens the shop) shows while the shop has an amount to collect now,
// checked every second and whenever free gems are collected.
class UIFreeGemsReminder : public engine::ComponentOf<UIFreeGemsReminder, MonoBase> {
public:
    bool content = false;

    void Refresh();
    // Opens the shop; false when it cannot open.
    bool Click();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
