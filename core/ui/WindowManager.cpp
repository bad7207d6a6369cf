/*
 * Keeps track of which windows of a scene are open and decides what else must close, reopen or
 * move forward when one changes. Awake resolves the scene references, then registers the windows
 * below the parent object. Opening and closing both go through the overloads taking a window,
 * which keep the open list, the panel count, the popup background and the drawing order in step
 * and then raise the window events. Those calls can nest, because closing one window may reopen
 * others, so loops run over copies and flags mark work in progress. Hiding, showing and prewarming
 * are built on the same two operations.
 */
#include "core/ui/WindowManager.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/ui/Button.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIFields.h"
#include "core/ui/WindowTween.h"

namespace archipel {

namespace {

// Returns a reference so callers can set the pointer as well as read it. The inner static
// registers the reset once, on first use, so the pointer is cleared when the engine resets its
// statics.
WindowManager*& TheInstance() {
    static WindowManager* instance = nullptr;
    static const bool registered = [] {
        engine::Engine::AddStaticReset([] { TheInstance() = nullptr; });
        return true;
    }();
    (void)registered;
    return instance;
}

bool Lists(const std::vector<WindowID>& ids, WindowID id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

WindowManager* WindowManager::Instance() {
    return TheInstance();
}

// The first manager to wake becomes the instance, and a later one still runs but does not replace
// it. References come first because registration starts from the parent and puts the background in
// the drawing order.
void WindowManager::Awake() {
    if (!TheInstance()) TheInstance() = this;
    ResolveReferences();
    RegisterWindows();
}

// The background button can outlive the manager, and its listener captures this object, so it must
// be removed. A window's link is cleared only if it still points here, which leaves one taken over
// by another manager alone.
void WindowManager::OnDestroy() {
    if (auto* button = popupBGButton_.Get()) button->RemoveListener(popupBGListener_);
    for (auto* window : windows)
        if (window->manager_.Get() == this) window->manager_.Reset();
    windows.clear();
    openedWindows.clear();
    hidedWindows.clear();
    if (TheInstance() == this) TheInstance() = nullptr;
}

void WindowManager::ResolveReferences() {
    // An empty path is silent and leaves the present reference alone. A path that finds nothing is
    // logged and also changes nothing.
    auto resolve = [&](const std::string& path, const char* what) -> engine::GameObject* {
        if (path.empty()) return nullptr;
        auto* object = UIFields::Resolve(*this, path);
        if (!object) Log::Err(fmt::format("WindowManager: no scene object '{}' for {}", path, what));
        return object;
    };
    // Without a usable path or a preset parent, the manager's own parent object is used, or its
    // own object when it has none.
    if (auto* object = resolve(parentPath_, "parent"))
        parent = object;
    else if (!parent)
        parent = gameObject().Parent() ? gameObject().Parent() : &gameObject();
    if (auto* object = resolve(canvasGroupPath_, "canvasGroup"))
        canvasGroup = object->GetComponent<CanvasGroup>();
    if (auto* object = resolve(mainCanvasPath_, "mainCanvas")) mainCanvas = object->GetComponent<Canvas>();
    if (auto* object = resolve(popupBGPath_, "popupBG")) popupBG = object;
    if (auto* bg = popupBG.Get()) {
        if (auto* button = bg->GetComponent<Button>()) {
            popupBGButton_ = button;
            // The listener id is kept because OnDestroy needs it to remove the listener again.
            popupBGListener_ = button->AddListener([this] { OnPopupBGClicked(); });
        }
    }
}

// Starts from scratch, so the open list, hidden list, drawing order and panel count all match the
// scene as it stands now.
void WindowManager::RegisterWindows() {
    windows.clear();
    openedWindows.clear();
    hidedWindows.clear();
    drawOrder_.clear();
    panelCounter = 0;
    auto* root = parent.Get();
    if (!root) return;
    root->GetComponentsInChildren<UIWindow>(windows, true);
    for (auto* window : windows) {
        window->manager_ = this;
        if (window->gameObject().ActiveInHierarchy()) {
            openedWindows.push_back(window);
            // Windows that start open count like ones opened later, so closing them balances.
            if (window->type == WindowType::Panel) ++panelCounter;
        }
    }
    // The drawing order starts as the hierarchy order of the background and the windows.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& object) {
        // Visits an object before its children, so a parent window is drawn behind the windows
        // inside it. The root itself is left out even if it carries a window.
        const bool drawn = &object == popupBG.Get() || object.GetComponent<UIWindow>();
        if (drawn && &object != root) drawOrder_.push_back(object.InstanceId());
        for (const auto& child : object.Children()) walk(*child);
    };
    walk(*root);
    // A background outside the parent's tree was not reached by the walk, so it is put at the very
    // back.
    if (auto* bg = popupBG.Get();
        bg && std::find(drawOrder_.begin(), drawOrder_.end(), bg->InstanceId()) == drawOrder_.end())
        drawOrder_.insert(drawOrder_.begin(), bg->InstanceId());
}

// Clears the window from every list that holds it. Going through RemoveFromOpened also corrects
// the panel count.
void WindowManager::Forget(UIWindow& window) {
    std::erase(windows, &window);
    RemoveFromOpened(window);
    std::erase(hidedWindows, &window);
    std::erase(drawOrder_, window.gameObject().InstanceId());
}

// Compares addresses without reading the window, so it can be asked about a pointer from an old
// copy of a list before that pointer is used.
bool WindowManager::IsRegistered(const UIWindow* window) const {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The one place where the panel count goes down. It does so only for a window that really was in
// the open list, so calling it twice does no harm.
bool WindowManager::RemoveFromOpened(UIWindow& window) {
    auto it = std::find(openedWindows.begin(), openedWindows.end(), &window);
    if (it == openedWindows.end()) return false;
    openedWindows.erase(it);
    if (window.type == WindowType::Panel && panelCounter > 0) --panelCounter;
    return true;
}

// ---------------------------------------------------------------- queries

UIWindow* WindowManager::Get(WindowID id) const {
    // If two windows share an id, the first one registered is returned.
    for (auto* window : windows)
        if (window->id == id) return window;
    return nullptr;
}

UIWindow* WindowManager::Find(std::string_view name) const {
    auto id = WindowIDFromName(name);
    return id ? Get(*id) : nullptr;
}

bool WindowManager::IsOpen(const UIWindow& window) const {
    return std::find(openedWindows.begin(), openedWindows.end(), &window) != openedWindows.end();
}

bool WindowManager::IsOpened(WindowID id) const {
    return std::any_of(openedWindows.begin(), openedWindows.end(), [id](auto* w) { return w->id == id; });
}

bool WindowManager::IsAnyTypeOpened(WindowType type) const {
    return std::any_of(openedWindows.begin(), openedWindows.end(),
                       [type](auto* w) { return w->type == type; });
}

bool WindowManager::IsAnyOpened(const std::vector<WindowID>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [this](WindowID id) { return IsOpened(id); });
}

// The order is the order of opening, with the newest last.
std::vector<WindowID> WindowManager::GetOpenedWindows() const {
    std::vector<WindowID> ids;
    ids.reserve(openedWindows.size());
    for (auto* window : openedWindows) ids.push_back(window->id);
    return ids;
}

// Looks at the background's own active flag, not at whether its parents are active.
bool WindowManager::IsPopupBGShown() const {
    auto* bg = popupBG.Get();
    return bg && bg->ActiveSelf();
}

// ---------------------------------------------------------------- opening and closing

bool WindowManager::Open(WindowID id) {
    // Checked before the lookup, so a blocked opening does not log a warning about an unknown id.
    if (BlockOpening) return false;
    UIWindow* window = Get(id);
    if (!window) {
        Log::Wrn(fmt::format("No window with id: {}", WindowIDText(id)));
        return false;
    }
    return Open(*window);
}

bool WindowManager::Open(UIWindow& window) {
    if (BlockOpening) return false;
    if (IsOpen(window)) return false;
    WindowTween* tween = window.Tween();
    // A window still animating in either direction cannot be opened, so one that is fading out has
    // to finish first.
    if ((tween && tween->IsPlaying()) || !window.OpenRequirementsMet()) return false;

    const WindowID id = window.id;
    const bool isPopup = window.type == WindowType::Popup;
    // Restored, not cleared: an opening reached from inside another popup's opening must not end
    // the outer one's claim on the background.
    const bool wasOpeningPopup = isOpeningPopup;
    auto raisePopup = [&] {
        if (auto* bg = popupBG.Get()) {
            bg->SetActive(true);
            BringToFront(*bg);
        }
        BringToFront(window.gameObject());
    };
    if (isPopup) {
        // While this is set, closing the last other popup does not hide the background, which
        // would otherwise vanish behind the popup now opening.
        isOpeningPopup = true;
        raisePopup();
    }

    // Prewarming opens windows only briefly, so it must not close what is already open.
    if (!isDuringPrewarm) {
        if (window.type == WindowType::Panel) {
            // Works on a copy, newest first, because Close changes the open list and may reopen
            // windows. That is also why each entry is checked again. Widgets stay open beside a
            // panel, and a window in mid-animation is left alone because the close is not forced.
            auto snapshot = openedWindows;
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
                UIWindow* other = *it;
                if (other != &window && IsOpen(*other) && other->type != WindowType::Widget)
                    Close(*other, false);
            }
        }
        auto snapshot = openedWindows;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            UIWindow* other = *it;
            if (other == &window || !IsOpen(*other)) continue;
            // Both lists close the other window and record it, but Close reopens only those in
            // windowsToRestoreIfClosed. If A is in requiresClosed alone and B is in the restore
            // list, both close now and only B comes back.
            if (Lists(window.requiresClosed, other->id) ||
                Lists(window.windowsToRestoreIfClosed, other->id)) {
                window.closedWindows.push_back(other->id);
                Close(*other, true);
            }
        }
        // Closing another popup brings the topmost remaining one forward; this one goes on top.
        if (isPopup) raisePopup();
    }

    window.gameObject().SetActive(true);
    // Input stays off until the opening animation reports its end, or is turned on again below
    // when there is no animation.
    window.SetInteractable(false);
    openedWindows.push_back(&window);
    if (window.type == WindowType::Panel) ++panelCounter;

    if (tween) {
        // The callback may run after the window is gone, so it holds a checked reference and its
        // own copy of the id.
        engine::Ref<UIWindow> ref(&window);
        tween->PlayIn([ref, id] {
            Events::OnWindowOpen.Raise(id);
            if (auto* w = ref.Get()) w->SetInteractable(true);
        });
    } else {
        window.SetInteractable(true);
    }

    // Put back before the events go out, so a listener that closes the popup can also hide the
    // background.
    isOpeningPopup = wasOpeningPopup;
    Events::OnWindowOpen.Raise(id);
    Events::OnWindowChanged.Raise(id);
    return true;
}

// An id without a window is ignored silently, while Open logs a warning for it.
void WindowManager::Close(WindowID id, bool mustClose) {
    if (UIWindow* window = Get(id)) Close(*window, mustClose);
}

void WindowManager::Close(UIWindow& window, bool mustClose) {
    // A close reached from inside this window's own close (through a window it restores) would
    // restore and announce everything again.
    if (window.closing_) return;
    WindowTween* tween = window.Tween();
    // An unforced close gives way to a running animation. A forced one goes on and starts the
    // closing animation over it.
    if (tween && tween->IsPlaying() && !mustClose) return;
    FlagScope closing(window.closing_);
    const WindowID id = window.id;

    window.SetInteractable(false);
    // A window that is already hidden has nothing to animate or deactivate.
    if (window.gameObject().ActiveSelf()) {
        if (tween) {
            // An animated window is deactivated only in the callback, yet it leaves the open list
            // during this call. For that time it is visible but no longer counts as open.
            engine::Ref<UIWindow> ref(&window);
            tween->PlayOut([ref] {
                if (auto* w = ref.Get()) w->gameObject().SetActive(false);
            });
        } else {
            window.gameObject().SetActive(false);
        }
    }

    // While the whole interface is being hidden nothing is restored: the record stays, and the
    // windows come back with this one.
    if (!hidingUI_) {
        // The record is taken out before anything reopens, so nested calls start with an empty
        // one. With A and B recorded and only A in the restore list, A is opened and B is dropped.
        auto closed = std::move(window.closedWindows);
        window.closedWindows.clear();
        for (WindowID restore : window.windowsToRestoreIfClosed) {
            const auto times = std::count(closed.begin(), closed.end(), restore);
            for (int64_t i = 0; i < times; ++i) Open(restore);
        }
    }

    // Removal comes before the events, so a listener that asks whether this window is open is told
    // no.
    RemoveFromOpened(window);
    Events::OnWindowClosed.Raise(id);
    Events::OnWindowChanged.Raise(id);

    // Opening popup A and then B leaves the order A, background, B. Closing B moves A to the end,
    // so it lies above the background again. With no popup left, the background is switched off
    // unless another popup is just opening.
    if (IsPopupBGShown()) {
        UIWindow* topmost = nullptr;
        for (auto* open : openedWindows)
            if (open->type == WindowType::Popup) topmost = open;
        if (topmost)
            BringToFront(topmost->gameObject());
        else if (!isOpeningPopup)
            popupBG->SetActive(false);
    }
}

void WindowManager::Toggle(WindowID id) {
    if (IsOpened(id))
        Close(id, false);
    else
        Open(id);
}

// Order matters, since a panel later in the list closes earlier panels and popups that are not
// animating.
void WindowManager::OpenWindows(const std::vector<WindowID>& ids) {
    for (WindowID id : ids) Open(id);
}

void WindowManager::CloseWindows(const std::vector<WindowID>& ids) {
    for (WindowID id : ids) Close(id, true);
}

void WindowManager::HideUI() {
    {
        // The flag lasts only for this block. While it is set, Close keeps each window's record
        // and does not restore windows in the middle of hiding.
        FlagScope hiding(hidingUI_);
        auto snapshot = openedWindows;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            UIWindow* window = *it;
            // Closing raises events, and a listener may have removed a later window of the copy,
            // so each is checked before use.
            if (!IsRegistered(window)) continue;
            hidedWindows.push_back(window);
            Close(*window, false);
        }
    }
    // A window that refused to close (its animation was playing) stays visible but is no longer
    // counted as open, nor as an open panel.
    auto remaining = openedWindows;
    for (auto* window : remaining) RemoveFromOpened(*window);
}

void WindowManager::ShowUI() {
    // The list is emptied first, so a hide triggered by one of these openings starts a new list
    // instead of changing the one being walked.
    auto hidden = std::move(hidedWindows);
    hidedWindows.clear();
    for (auto* window : hidden)
        if (IsRegistered(window)) Open(*window);
}

// Searches from the newest popup down and acts on the first that allows it, passing over those
// that do not. It returns right after the click because that may have changed the lists.
void WindowManager::OnPopupBGClicked() {
    auto snapshot = openedWindows;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        UIWindow* window = *it;
        if (window->type == WindowType::Popup && window->closeOnPopupBGTapped && IsOpen(*window)) {
            window->OnClickClose();
            return;
        }
    }
}

// Opens each marked window for one frame, one after another, so they do not all load in the same
// frame. The scope object clears the flag however the routine ends, even when it is dropped while
// waiting.
engine::Routine WindowManager::Prewarm() {
    engine::Ref<WindowManager> self(this);
    struct Scope {
        engine::Ref<WindowManager> manager;
        ~Scope() {
            if (auto* m = manager.Get()) m->isDuringPrewarm = false;
        }
    } scope{self};
    isDuringPrewarm = true;
    const auto list = windows;
    for (UIWindow* window : list) {
        auto* manager = self.Get();
        if (!manager) co_return;
        if (!manager->IsRegistered(window) || !window->usePrewarm) continue;
        const WindowID id = window->id;
        const bool wasActive = window->gameObject().ActiveSelf();
        manager->Open(id);
        co_await engine::NextFrame{};
        // The manager may have been destroyed during the wait, so it is looked up again through
        // the reference.
        manager = self.Get();
        if (!manager) co_return;
        // Closed by id, not by pointer, since the window may also have gone. One that was active
        // beforehand stays open.
        if (!wasActive) manager->Close(id, true);
    }
}

// ---------------------------------------------------------------- the canvas

void WindowManager::ActivateUI(bool active) {
    // Switches both the canvas component and its object, while ToggleUI changes only the component
    // and leaves the object active.
    if (auto* canvas = mainCanvas.Get()) {
        canvas->SetEnabled(active);
        canvas->gameObject().SetActive(active);
    }
}

void WindowManager::ToggleUI() {
    if (auto* canvas = mainCanvas.Get()) canvas->SetEnabled(!canvas->enabled());
}

void WindowManager::SetRenderMode(CanvasRenderMode mode) {
    if (auto* canvas = mainCanvas.Get()) canvas->renderMode = mode;
}

// Runs from back to front. Ids are stored instead of pointers, so an entry whose object has been
// destroyed is skipped here and needs no cleaning up first.
std::vector<engine::GameObject*> WindowManager::DrawingOrder() const {
    std::vector<engine::GameObject*> out;
    for (uint64_t id : drawOrder_) {
        if (!engine().IsAlive(id)) continue;
        if (auto* bg = popupBG.Get(); bg && bg->InstanceId() == id) {
            out.push_back(bg);
            continue;
        }
        for (auto* window : windows)
            if (window->gameObject().InstanceId() == id) {
                out.push_back(&window->gameObject());
                break;
            }
    }
    return out;
}

// Removing the id before adding it keeps it in the list once. An object that was not listed yet is
// simply added.
void WindowManager::BringToFront(engine::GameObject& object) {
    std::erase(drawOrder_, object.InstanceId());
    drawOrder_.push_back(object.InstanceId());
}

// ---------------------------------------------------------------- console

ButtonPressResult WindowManager::Press(std::string_view window, std::string_view button,
                                       const std::vector<std::string>& args) {
    UIWindow* target = Find(window);
    if (!target) {
        // Both failures share a status, but the message tells a misspelled name from a real window
        // that this scene lacks.
        if (WindowIDFromName(window))
            return {PressStatus::UnknownWindow, fmt::format("window {} is not in the scene", window)};
        return {PressStatus::UnknownWindow, fmt::format("no window is named '{}'", window)};
    }
    return target->Press(button, args);
}

// The names are listed in opening order, so the last opened entry is the newest. The full
// description of every registered window follows, open or not.
nlohmann::ordered_json WindowManager::Describe() const {
    nlohmann::ordered_json out;
    auto names = [](const std::vector<UIWindow*>& list) {
        auto array = nlohmann::ordered_json::array();
        for (auto* w : list) array.push_back(w->DisplayName());
        return array;
    };
    out["opened"] = names(openedWindows);
    out["hidden"] = names(hidedWindows);
    out["panelCounter"] = panelCounter;
    out["blockOpening"] = BlockOpening;
    out["popupBG"] = IsPopupBGShown();
    out["prewarm"] = isDuringPrewarm;
    auto list = nlohmann::ordered_json::array();
    for (auto* w : windows) list.push_back(w->Describe());
    out["windows"] = std::move(list);
    return out;
}

}  // namespace archipel
