#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/MonoBase.h"
#include "core/app/ThreadDispatcher.h"
#include "core/ui/ButtonPressResult.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowType.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

namespace archipel {

class Button;

// Registers every window under one root once and opens and closes them by id, enforcing the
// stacking rules: panels replace other panels and popups, popups share a dimming background,
// windows close others while they are open and may restore them afterwards, and windows can be
// gated by requirements. Openings and closings are announced on the event hub.
//
// Authored fields are paths of scene objects ("Canvas", "Canvas/PopupBG"): `parent` (the root of
// the windows; default: this object's parent), `canvasGroup` and `mainCanvas` (objects carrying
// them), `popupBG`.
class WindowManager : public engine::ComponentOf<WindowManager, MonoBase> {
public:
    // --- scene-set
    engine::Ref<engine::GameObject> parent;
    engine::Ref<CanvasGroup> canvasGroup;
    engine::Ref<Canvas> mainCanvas;
    engine::Ref<engine::GameObject> popupBG;

    // --- state
    std::vector<UIWindow*> windows;        // every window, in hierarchy order
    std::vector<UIWindow*> openedWindows;  // in opening order, last = topmost
    bool isOpeningPopup = false;
    int32_t panelCounter = 0;  // panels counted as open; never below 0
    // While set nothing can be opened (the tutorial sets it).
    bool BlockOpening = false;
    std::vector<UIWindow*> hidedWindows;
    bool isDuringPrewarm = false;

    // The manager of the running game: the first one registered.
    static WindowManager* Instance();

    bool Open(WindowID id);
    bool Open(UIWindow& window);
    // The first registered window of type T, opened on the next frame (so that the caller can
    // set it up first), whatever `delayed` says; nothing when there is no such window.
    template <class T>
    T* Open(bool delayed = true);
    void Close(WindowID id, bool mustClose = false);
    void Close(UIWindow& window, bool mustClose = false);
    void Toggle(WindowID id);

    UIWindow* Get(WindowID id) const;
    template <class T>
    T* Get() const;
    // By the id's name ("ShopPanel", letter case ignored when nothing matches exactly) or number.
    UIWindow* Find(std::string_view name) const;

    bool IsOpened(WindowID id) const;
    bool IsOpen(const UIWindow& window) const;
    bool IsAnyTypeOpened(WindowType type) const;
    bool IsAnyOpened(const std::vector<WindowID>& ids) const;
    std::vector<WindowID> GetOpenedWindows() const;
    int32_t OpenedPanelsCount() const { return panelCounter; }
    bool IsPopupBGShown() const;

    void OpenWindows(const std::vector<WindowID>& ids);
    void CloseWindows(const std::vector<WindowID>& ids);

    // Hides every open window, and later opens them again (around level loading).
    void HideUI();
    void ShowUI();

    void ActivateUI(bool active);
    void ToggleUI();
    void SetRenderMode(CanvasRenderMode mode);

    // Tapping the dimming background closes the topmost popup that asks for it.
    void OnPopupBGClicked();

    // Opens every window once at boot, one frame each, so that their first opening is cheap.
    engine::Routine Prewarm();

    // The drawing order of the windows and the dimming background, back to front. Popups and the
    // background move to the front as they open.
    std::vector<engine::GameObject*> DrawingOrder() const;
    void BringToFront(engine::GameObject& object);

    // Presses a named button of a window found by name or number (the console's `press`).
    ButtonPressResult Press(std::string_view window, std::string_view button,
                            const std::vector<std::string>& args = {});

    // Every window and the stack, for the console and the debug panel.
    nlohmann::ordered_json Describe() const;

    // Finds the windows under `parent` again (done once when the manager is created).
    void RegisterWindows();

    template <class V>
    void Fields(V& v) {
        // Paths of scene objects.
        v("parent", parentPath_);
        v("canvasGroup", canvasGroupPath_);
        v("mainCanvas", mainCanvasPath_);
        v("popupBG", popupBGPath_);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class UIWindow;

    void Forget(UIWindow& window);
    bool IsRegistered(const UIWindow* window) const;
    // Takes a window out of the open list; true when it was counted as open.
    bool RemoveFromOpened(UIWindow& window);
    void ResolveReferences();

    std::string parentPath_;
    std::string canvasGroupPath_;
    std::string mainCanvasPath_;
    std::string popupBGPath_;
    bool hidingUI_ = false;
    std::vector<uint64_t> drawOrder_;
    engine::Ref<Button> popupBGButton_;
    uint64_t popupBGListener_ = 0;
};

template <class T>
T* WindowManager::Get() const {
    for (auto* window : windows)
        if (auto* typed = dynamic_cast<T*>(window)) return typed;
    return nullptr;
}

template <class T>
T* WindowManager::Open(bool /*delayed*/) {
    T* window = Get<T>();
    if (!window) return nullptr;
    engine::Ref<WindowManager> self(this);
    engine::Ref<UIWindow> target(window);
    ThreadDispatcher::DelayCallOneFrame([self, target] {
        auto* manager = self.Get();
        auto* w = target.Get();
        if (manager && w) manager->Open(*w);
    });
    return window;
}

}  // namespace archipel
