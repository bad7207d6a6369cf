/*
 * Decides whether a window may open, keeps its named buttons and carries out presses on them. Load
 * and OpenRequirementsMet share one parsed gate, while opening and closing themselves are passed
 * on to the manager. StateOf merges a button's own flags with those of its scene button; Press,
 * ListButtons and, through them, Display and Describe rely on that result. Enabling and disabling
 * the object drive the sounds and the map tap subscription.
 */
#include "core/ui/UIWindow.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/language/Lang.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UICloseWindowButton.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowTween.h"
#include "engine/Engine.h"
#include "engine/Text.h"

namespace archipel {

namespace {

// Visible within the window: every object from the button up to the window is active itself.
bool VisibleBelow(const engine::GameObject& object, const engine::GameObject& window) {
    // The active test comes before the window test, so a scene button of an inactive window reads
    // as hidden, while an inactive ancestor above the window does not matter.
    for (const engine::GameObject* o = &object; o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
        if (o == &window) return true;
    }
    // Reached only when the button does not sit under the window; then its whole hierarchy
    // decides.
    return object.ActiveInHierarchy();
}

}  // namespace

void UIWindow::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Fields without this key leave the present gate alone, even one given by SetOpenRequirements.
    if (fields.contains("openRequirements")) {
        requirements_.reset();
        // Stays false while no reader is registered, so that OpenRequirementsMet can still read
        // the list later.
        requirementsRead_ = false;
        // With the requirement kinds present, a bad list is a content error of the scene.
        if (WindowRequirements::HasReader() && !WindowRequirements::IsEmpty(openRequirements)) {
            try {
                requirements_ = WindowRequirements::Read(openRequirements, "window " + WindowIDText(id));
            } catch (const engine::ContentError& e) {
                throw engine::ContentError(std::string("openRequirements: ") + e.what());
            } catch (const std::exception& e) {
                throw engine::ContentError(std::string("openRequirements: ") + e.what());
            }
            requirementsRead_ = true;
        }
    }
}

WindowTween* UIWindow::Tween() const {
    return gameObject().GetComponent<WindowTween>();
}

CanvasGroup& UIWindow::Group() {
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

// A window without a canvas group counts as interactable, and asking adds none; SetInteractable
// goes through Group and does add one.
bool UIWindow::Interactable() const {
    auto* group = gameObject().GetComponent<CanvasGroup>();
    return !group || group->interactable;
}

void UIWindow::SetInteractable(bool value) {
    Group().interactable = value;
}

bool UIWindow::OpenRequirementsMet() {
    // A gate already in place decides even when the authored list is empty, since
    // SetOpenRequirements can supply one.
    if (requirements_) return requirements_->AreMet();
    if (WindowRequirements::IsEmpty(openRequirements)) return true;
    if (!requirementsRead_ && WindowRequirements::HasReader()) {
        // Marked before reading, so a list that throws is parsed and logged once; the gate that
        // returns false then answers later calls.
        requirementsRead_ = true;
        try {
            requirements_ = WindowRequirements::Read(openRequirements, "window " + DisplayName());
        } catch (const std::exception& e) {
            Log::Err(
                fmt::format("Open requirements of window {} cannot be read: {}", DisplayName(), e.what()));
            // A gate that cannot be read keeps the window shut rather than letting it open freely.
            requirements_ = std::make_unique<FunctionRequirements>([] { return false; });
        }
        if (requirements_) return requirements_->AreMet();
    }
    if (!warnedUnchecked_) {
        warnedUnchecked_ = true;
        Log::Wrn(
            fmt::format("Open requirements of window {} are not checked: no requirement kinds are registered",
                        DisplayName()));
    }
    return true;
}

void UIWindow::SetOpenRequirements(std::unique_ptr<WindowRequirements> requirements) {
    requirements_ = std::move(requirements);
    // Keeps the authored list from being parsed over this gate. Passing null therefore lets the
    // window open instead of going back to the list, until a Load with openRequirements resets
    // both.
    requirementsRead_ = true;
}

WindowManager* UIWindow::Manager() const {
    // The registering manager wins while its reference holds; otherwise the current instance is
    // used.
    if (auto* manager = manager_.Get()) return manager;
    return WindowManager::Instance();
}

bool UIWindow::IsOpen() const {
    auto* manager = Manager();
    return manager && manager->IsOpen(*this);
}

std::string UIWindow::DisplayName() const {
    return WindowIDText(id);
}

void UIWindow::OnClickOpen() {
    if (auto* manager = Manager()) manager->Open(id);
}

void UIWindow::OnClickClose() {
    if (auto* manager = Manager()) manager->Close(id, false);
}

void UIWindow::PlaySound(bool opened) const {
    if (type == WindowType::Widget || !soundPlayer) return;
    // Without this, a window disabled after the engine quits would still play its closing sound.
    if (engine().HasQuit()) return;
    soundPlayer(opened);
}

void UIWindow::OnEnable() {
    // The handler captures this, so OnDisable must drop it. The flag is read at each tap, so a
    // change to closeOnMapTapped applies at once, and the virtual OnClickClose runs a derived
    // window's own closing.
    subscriptions_.Add(Events::OnMapTapped, [this](const engine::RaycastHit&) {
        if (closeOnMapTapped) OnClickClose();
    });
    PlaySound(true);
}

void UIWindow::OnDisable() {
    subscriptions_.Clear();
    PlaySound(false);
}

UIWindow::~UIWindow() {
    // Uses manager_ and not Manager(), so a window that was never registered does not reach for an
    // unrelated manager. After OnDestroy this can be a second Forget for the same window.
    if (auto* manager = manager_.Get()) manager->Forget(*this);
}

void UIWindow::OnDestroy() {
    if (auto* manager = manager_.Get()) manager->Forget(*this);
}

// ---------------------------------------------------------------- buttons

WindowButton& UIWindow::AddButton(std::string name, WindowButton::Handler onPress, std::string label) {
    WindowButton* button = nullptr;
    for (auto& b : buttons_)
        if (b->name == name) button = b.get();
    // A replaced entry keeps its object and place, so references to it stay valid, but its flags,
    // reason and source go back to defaults. Entries are held by pointer, so growing the list does
    // not move them either.
    if (!button) {
        buttons_.push_back(std::make_unique<WindowButton>());
        button = buttons_.back().get();
    }
    *button = WindowButton{};
    button->name = std::move(name);
    button->label = std::move(label);
    button->onPress = std::move(onPress);
    return *button;
}

WindowButton& UIWindow::AddButton(std::string name, Button& source, std::string label) {
    // The handler holds a Ref, so a press after the scene button is gone clicks nothing.
    engine::Ref<Button> ref(&source);
    auto& button = AddButton(
        std::move(name),
        [ref](const std::vector<std::string>&) {
            if (auto* b = ref.Get()) b->Click();
        },
        std::move(label));
    // Set after the inner AddButton, which resets the entry.
    button.source = ref;
    return button;
}

bool UIWindow::RemoveButton(std::string_view name) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b->name == name; });
    if (it == buttons_.end()) return false;
    // Frees the entry, so references handed out by AddButton or FindButton dangle from here on.
    buttons_.erase(it);
    return true;
}

WindowButton* UIWindow::FindButton(std::string_view name) {
    // as_const selects the const overload; without it this call would recurse into itself.
    return const_cast<WindowButton*>(std::as_const(*this).FindButton(name));
}

const WindowButton* UIWindow::FindButton(std::string_view name) const {
    // The exact pass must finish first: with "close" registered before "Close", asking for "Close"
    // finds the second, while "CLOSE" finds the first.
    for (const auto& b : buttons_)
        if (b->name == name) return b.get();
    for (const auto& b : buttons_)
        if (engine::EqualsIgnoreCase(b->name, name)) return b.get();
    return nullptr;
}

WindowButtonState UIWindow::StateOf(const WindowButton& button) const {
    WindowButtonState state{button.name, button.label, button.enabled, button.visible, {}};
    // The callback runs on each state query. A reason disables the button, while an empty one
    // leaves its flag as it was.
    if (button.unavailable) {
        state.whyNot = button.unavailable();
        if (!state.whyNot.empty()) state.enabled = false;
    }
    // The scene button can only narrow the result: an entry disabled by its own flag stays
    // disabled even while its source is clickable.
    if (auto* source = button.source.Get()) {
        state.enabled = state.enabled && source->interactable && source->enabled();
        state.visible = state.visible && VisibleBelow(source->gameObject(), gameObject());
    }
    return state;
}

std::vector<WindowButtonState> UIWindow::ListButtons() const {
    std::vector<WindowButtonState> list;
    list.reserve(buttons_.size());
    for (const auto& b : buttons_) list.push_back(StateOf(*b));
    return list;
}

// The first failed check is the one reported, so a disabled button in a closed window gives
// WindowNotOpen, and an unknown name is reported even when the window is closed.
ButtonPressResult UIWindow::Press(std::string_view name, const std::vector<std::string>& args) {
    const WindowButton* button = FindButton(name);
    if (!button) {
        std::string names;
        for (const auto& b : buttons_) names += (names.empty() ? "" : ", ") + b->name;
        return {PressStatus::UnknownButton, fmt::format("window {} has no button '{}' (buttons: {})",
                                                        DisplayName(), name, names.empty() ? "none" : names)};
    }
    if (!gameObject().ActiveInHierarchy())
        return {PressStatus::WindowNotOpen, fmt::format("window {} is not open", DisplayName())};
    if (!Interactable() || !CanvasGroup::IsInteractable(gameObject())) {
        const WindowTween* tween = Tween();
        // A playing tween alone could also be the hide animation; a closing window no longer
        // counts as open, which tells the two apart.
        if (IsOpen() && tween && tween->IsPlaying())
            return {PressStatus::WindowNotInteractable,
                    fmt::format("window {} is still opening", DisplayName())};
        return {PressStatus::WindowNotInteractable,
                fmt::format("window {} takes no clicks now (closing or blocked)", DisplayName())};
    }
    if (auto* events = engine().EventSystem(); events && !events->enabled)
        return {PressStatus::InputBlocked, "the interface takes no input now"};
    // Taken once, so the decision and the reason in the message come from the same answer.
    const auto state = StateOf(*button);
    if (!state.visible)
        return {PressStatus::ButtonHidden,
                fmt::format("button '{}' of window {} is hidden", state.name, DisplayName())};
    if (!state.enabled)
        return {PressStatus::ButtonDisabled,
                state.whyNot.empty()
                    ? fmt::format("button '{}' of window {} is disabled", state.name, DisplayName())
                    : fmt::format("button '{}' of window {} is disabled: {}", state.name, DisplayName(),
                                  state.whyNot)};
    // The handler may remove the button or destroy the window: call a copy.
    auto handler = button->onPress;
    // An entry without a handler counts as pressed; calling the empty function would throw and
    // come out as Failed.
    if (!handler) return {PressStatus::Pressed, {}};
    // From here on neither the button nor this may be touched. Only exceptions derived from
    // std::exception become Failed; others pass to the caller.
    try {
        handler(args);
    } catch (const std::exception& e) {
        return {PressStatus::Failed, e.what()};
    }
    return {PressStatus::Pressed, {}};
}

std::string UIWindow::Title() const {
    const std::string title = WindowIDTitle(id);
    // A title the language tables do not know stays as it is, never as a missing-key marker.
    const std::string translated = Lang::GetText(title);
    // Both parts are needed, so a real translation such as "[New] Shop" is kept.
    return translated.rfind("[", 0) == 0 && translated.find("]_[!!!]") != std::string::npos ? title
                                                                                            : translated;
}

DisplayButton UIWindow::DisplayButtonOf(std::string_view name, DisplayButtonStyle style) const {
    DisplayButton out;
    out.button = std::string(name);
    out.style = style;
    const WindowButton* button = FindButton(name);
    // An unknown name still gives a button, disabled, with the name as asked and no label or
    // reason.
    if (!button) {
        out.enabled = false;
        return out;
    }
    const auto state = StateOf(*button);
    // The registered spelling replaces the asked one: "collect" comes back as "Collect" if it was
    // added so.
    out.button = state.name;
    out.label = state.label.empty() ? state.name : state.label;
    out.enabled = state.enabled;
    if (!state.enabled) out.whyNot = state.whyNot;
    return out;
}

WindowDisplay UIWindow::Display() const {
    WindowDisplay display;
    display.title = Title();
    for (const auto& state : ListButtons()) {
        if (!state.visible) continue;
        // Hidden entries were skipped above, so closable means a visible close button, enabled or
        // not. The match is exact: "close" would be listed as an ordinary button.
        if (state.name == "Close") {
            display.closable = true;
            continue;
        }
        // This works the state out anew, so the unavailable callback runs twice for each button
        // listed here.
        display.buttons.push_back(DisplayButtonOf(state.name));
    }
    return display;
}

bool UIWindow::HasPlayerContent() const {
    // The call is virtual, so text, header or rows from an override count. Disabled buttons count
    // too, but sections without rows do not.
    const WindowDisplay display = Display();
    return !display.text.empty() || !display.header.empty() || !display.buttons.empty() ||
           std::any_of(display.sections.begin(), display.sections.end(),
                       [](const DisplaySection& s) { return !s.rows.empty(); });
}

std::string UIWindow::ComingSoon(WindowID target) {
    auto* manager = WindowManager::Instance();
    UIWindow* window = manager && target != WindowID::None ? manager->Get(target) : nullptr;
    if (window && window->HasPlayerContent()) return {};
    return Lang::GetText("Coming soon");
}

nlohmann::ordered_json UIWindow::Describe() const {
    nlohmann::ordered_json out;
    out["id"] = static_cast<int32_t>(id);
    out["name"] = DisplayName();
    out["object"] = gameObject().Name();
    out["type"] = std::string(WindowTypeName(type));
    out["open"] = IsOpen();
    out["active"] = gameObject().ActiveInHierarchy();
    out["interactable"] = Interactable();
    auto* tween = Tween();
    out["tweening"] = tween && tween->IsPlaying();
    auto buttons = nlohmann::ordered_json::array();
    // Hidden buttons are listed as well, unlike in Display.
    for (const auto& state : ListButtons()) {
        nlohmann::ordered_json b;
        b["name"] = state.name;
        b["label"] = state.label;
        b["enabled"] = state.enabled;
        b["visible"] = state.visible;
        buttons.push_back(std::move(b));
    }
    out["buttons"] = std::move(buttons);
    nlohmann::ordered_json content = nlohmann::ordered_json::object();
    // Written to an object of its own, so a derived window's keys cannot overwrite common ones
    // such as "id".
    DescribeContent(content);
    if (!content.empty()) out["content"] = std::move(content);
    return out;
}

}  // namespace archipel
