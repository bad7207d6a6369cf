#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/ui/UIText.h"

namespace archipel {

// The dock widget: free and total crew, dock experience toward the next level, the dock level and
// the progress slider. Refreshed when enabled and on every start, claim and dock upgrade; the
// slider jumps to the progress when enabled and moves to it over half a second on each refresh.
class UIDockComponent : public engine::ComponentOf<UIDockComponent, MonoBase> {
public:
    static constexpr double kSliderSeconds = 0.5;

    // "{0}/{1}": free crew / crew of the dock level.
    UIText txtShipsLimit;
    // "{0}/{1}": experience / the level's threshold.
    UIText txtDockExp;
    // "{0}": the level.
    UIText txtDockLevel;
    // The slider, 0 ... 1.
    float progress = 0.f;

    // Sets the texts; animated moves the slider over kSliderSeconds, otherwise it jumps.
    void Refresh(bool animated);

    OrderedJson Describe() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
