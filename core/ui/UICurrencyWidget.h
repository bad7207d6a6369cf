#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "engine/Tween.h"

namespace archipel {

// A top-bar counter of one currency: while enabled it shows the held amount in `textFormat`
// ({0} = the formatted amount) and shakes when the amount goes down. The shake is the
// UIAnimSequence on the counter's object when it has one, else a short shake of the counter.
//
// Authored fields: "itemConfig" (item id), "imgIcon", "textField", "textFormat",
// "shakeDuration", "shakeStrength".
class UICurrencyWidget : public engine::ComponentOf<UICurrencyWidget, MonoBase> {
public:
    ConfigRef<ItemConfig> itemConfig;
    UIImage imgIcon;
    UIText textField;
    std::string textFormat = "{0}";
    float shakeDuration = 0.3f;
    float shakeStrength = 8.f;
    // The built-in shake (when no sequence is authored).
    engine::Tween tween;
    double lastAmount = 0.0;

    void ShowAmount(double amount);
    // The shake is playing now.
    bool IsShaking() const;

    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("itemConfig", itemConfig);
        v("imgIcon", imgIcon);
        v("textField", textField);
        v("textFormat", textFormat);
        v("shakeDuration", shakeDuration);
        v("shakeStrength", shakeStrength);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shake();

    Subscriptions subscriptions_;
};

}  // namespace archipel
