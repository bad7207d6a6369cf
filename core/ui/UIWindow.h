#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/ui/ButtonPressResult.h"
#include "core/ui/WindowButton.h"
#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowRequirements.h"
#include "core/ui/WindowType.h"

namespace archipel {

class CanvasGroup;
class UICloseWindowButton;
class WindowManager;
class WindowTween;

// The model of one window: a scene object that is shown and hidden as a unit through the window
// manager. It holds the window's state and its named buttons; a front-end only reads them and
// forwards clicks. Windows with behaviour of their own derive from it:
//
//     class UIShopPanel : public engine::ComponentOf<UIShopPanel, UIWindow> {
//         UIShopPanel() { AddButton("Collect", [this](const auto&) { Collect(); }, "Collect"); }
//     };
class UIWindow : public engine::ComponentOf<UIWindow, MonoBase> {
public:
    // A window that never woke has no destroy hook: it leaves its manager here instead.
    ~UIWindow() override;

    // --- authored ("windowType" in scene documents, where "type" names the component)
    WindowType type = WindowType::Widget;
    WindowID id = WindowID::None;
    bool closeOnMapTapped = false;
    bool closeOnPopupBGTapped = false;
    bool usePrewarm = true;
    std::vector<WindowID> requiresClosed;
    std::vector<WindowID> windowsToRestoreIfClosed;
    // The authored open requirements, kept as written; see WindowRequirements.
    nlohmann::json openRequirements;

    // --- run time
    // The windows this one closed when it opened, to restore those it lists for restoring.
    std::vector<WindowID> closedWindows;
    // Registered by the close button itself.
    engine::Ref<UICloseWindowButton> ButtonClose;

    // The show and hide animation on the window's object, if it has one.
    WindowTween* Tween() const;
    bool Interactable() const;
    void SetInteractable(bool value);
    // The window's canvas group, added when its object has none.
    CanvasGroup& Group();

    // Whether the open requirements allow opening now. Without plugged-in requirement kinds an
    // authored list cannot be checked: it then allows opening, with one warning.
    bool OpenRequirementsMet();
    // Replaces the gate read from the authored list.
    void SetOpenRequirements(std::unique_ptr<WindowRequirements> requirements);

    void OnClickOpen();
    // Windows with a closing behaviour of their own override this.
    virtual void OnClickClose();

    // The manager that registered this window (or the current one).
    WindowManager* Manager() const;
    // Counted as open by the manager (opening included, closing not).
    bool IsOpen() const;
    std::string DisplayName() const;

    // --- named buttons, in registration order
    // Registers a button whose press runs `onPress` with the argument words. A name that is
    // already registered is replaced in place.
    WindowButton& AddButton(std::string name, WindowButton::Handler onPress, std::string label = {});
    // Registers a scene button: pressing the entry clicks it.
    WindowButton& AddButton(std::string name, Button& source, std::string label = {});
    bool RemoveButton(std::string_view name);
    // By exact name, else ignoring letter case.
    WindowButton* FindButton(std::string_view name);
    const WindowButton* FindButton(std::string_view name) const;
    std::vector<WindowButtonState> ListButtons() const;
    WindowButtonState StateOf(const WindowButton& button) const;
    // Presses a button as a click would: only on an open, interactable window whose button is
    // visible and enabled, while the UI takes input.
    ButtonPressResult Press(std::string_view name, const std::vector<std::string>& args = {});

    // The window as the console and the debug panel show it: the common part, then what the
    // window itself shows under "content".
    virtual nlohmann::ordered_json Describe() const;
    // Windows with state of their own write it here (texts as shown, lists, amounts).
    virtual void DescribeContent(nlohmann::ordered_json& /*content*/) const {}

    // The window as a player reads it (see WindowDisplay). The base lists the window's visible
    // buttons under its title; windows with content of their own override it.
    virtual WindowDisplay Display() const;
    // Whether the window has anything to show a player besides its close button: a window of a
    // feature that is not built yet has not, and is never offered.
    bool HasPlayerContent() const;
    // "Coming soon" when the window `target` is missing or has nothing for a player yet (its
    // feature is not built), so that no button opens an empty window; empty otherwise.
    static std::string ComingSoon(WindowID target);
    // The window's name as a title ("ShopPanel" -> "Shop"), translated.
    std::string Title() const;
    // A window button as a display button: its label, and whether it can be pressed.
    DisplayButton DisplayButtonOf(std::string_view name,
                                  DisplayButtonStyle style = DisplayButtonStyle::Primary) const;

    template <class V>
    void Fields(V& v) {
        // "type" names the component in a scene document, so the stacking class is "windowType".
        v("windowType", type);
        v("id", id);
        v("closeOnMapTapped", closeOnMapTapped);
        v("closeOnPopupBGTapped", closeOnPopupBGTapped);
        v("usePrewarm", usePrewarm);
        v("requiresClosed", requiresClosed);
        v("windowsToRestoreIfClosed", windowsToRestoreIfClosed);
        v("openRequirements", openRequirements);
    }
    void Load(const nlohmann::json& fields) override;

    // Plays the window-open (true) and window-closed (false) sounds; the audio module sets it.
    static inline std::function<void(bool opened)> soundPlayer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class WindowManager;

    void PlaySound(bool opened) const;

    engine::Ref<WindowManager> manager_;
    Subscriptions subscriptions_;
    std::unique_ptr<WindowRequirements> requirements_;
    bool requirementsRead_ = false;
    bool warnedUnchecked_ = false;
    std::vector<std::unique_ptr<WindowButton>> buttons_;
    // Set while the manager closes this window, so that a close reached from inside (a restored
    // window that closes this one) does not start over.
    bool closing_ = false;
};

}  // namespace archipel
