#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// The flag of the current language, refreshed when enabled and on every language change.
class UICurrentLanguageIcon : public engine::ComponentOf<UICurrentLanguageIcon, MonoBase> {
public:
    // The sprite shown; empty while no language is current.
    std::string icon;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
