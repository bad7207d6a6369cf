#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Event.h"
#include "core/common/Fields.h"
#include "core/ui/Button.h"
#include "core/ui/ButtonState.h"
#include "core/ui/ButtonType.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

class MButtonTypeConfig;
class Price;
class UIWindow;
struct ItemAmount;
struct WindowButton;

// The game's button: a colour style per state, a press animation, labels with currency sprites,
// and an advertisement mode in which it stays disabled, showing its loading indicator, until a
// rewarded advertisement is ready (see AdsAvailability).
//
// Its click event is the listeners of the plain button it is; a pointer click (Click) also plays
// the punch animation and the click sound, and runs OnClickAction after the listeners.
class MButton : public engine::ComponentOf<MButton, Button> {
public:
    static constexpr const char* AD_ICON = "<sprite=3>";

    ButtonType type = ButtonType::Blue;
    bool showAdIcon = false;
    UIText txtValue;
    UIImage imgBG;
    // Whether the normal content and (advertisement buttons) the loading indicator are shown.
    bool objContent = true;
    bool objLoading = false;
    ButtonState state = ButtonState::Normal;
    // `interactable` (of Button) is the effective clickability; this is what the owner asked for.
    bool userInteractableValue = true;
    std::function<void()> OnClickAction;
    // Clicks are ignored while set.
    bool BlockClick = false;
    // The resting scale, taken when the button is created.
    engine::Vec3 cachedScale{1.f, 1.f, 1.f};
    // The last label text.
    std::string value;
    // Looked up in the registry on first use.
    const MButtonTypeConfig* config = nullptr;

    ButtonType Type() const { return type; }
    void SetType(ButtonType buttonType);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool requested);

    void Set(const std::string& text);
    void Set(const Price& price);
    void Set(const Price& price, const std::string& text);
    void Set(const ItemAmount& itemAmount, const std::string& text);

    // Pointer handling, only while interactable.
    void OnPointerDown();
    void OnPointerUp();
    // A click as the player makes it: refused while not clickable or BlockClick is set. Returns
    // whether it was taken.
    bool Click() override;
    // The click sound, the click event, then OnClickAction.
    void OnClick();

    // Applies the style of the current type and state; nothing changes without one.
    void UpdateStyle();

    // Lists this button in `window` under `name`: pressing the entry clicks the button, and the
    // entry's label and clickability follow the button's.
    WindowButton& RegisterIn(UIWindow& window, std::string name);

    // What a player sees of the button.
    OrderedJson Describe() const;

    // "type" names the component in a scene document, so the colour style is "buttonType".
    template <class V>
    void Fields(V& v) {
        Button::Fields(v);
        v("buttonType", type);
        v("showAdIcon", showAdIcon);
        v("BlockClick", BlockClick);
        v("txtValue", txtValue);
        v("imgBG", imgBG);
        v("text", authoredText_);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLabel(std::string text);
    void ScaleTo(const engine::Vec3& target);
    void StopScaleAnimations();
    const MButtonTypeConfig* Config();

    Subscriptions subscriptions_;
    // The label a scene authors ("text").
    std::string authoredText_;
    std::vector<std::pair<engine::Ref<UIWindow>, std::string>> entries_;
    bool configLooked_ = false;
};

}  // namespace archipel
