/*
 * Explains a rewarded advertisement before it plays and passes the player's choice back to the
 * caller. Show finds and opens the shared popup, then Set stores the caller's callbacks and price
 * and picks the text for the placement. A click on either button moves its callback out, closes
 * the popup, clears the state through Rest and only then calls it. Closing in another way reaches
 * Rest through OnDisable, so callbacks do not linger until the next use.
 */
#include "game/rewards/UIWatchAdPopup.h"

#include <set>

#include "core/app/Log.h"
#include "core/language/Lang.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/WindowManager.h"
#include "engine/Fields.h"

namespace archipel {

UIWatchAdPopup::UIWatchAdPopup() {
    auto& watch = AddButton(
        "Watch", [this](const std::vector<std::string>&) { OnClickWatch(); }, "Watch");
    // An advertisement button: it waits for an advertisement to be ready.
    watch.unavailable = [] {
        return AdsAvailability::IsRewardedReady() ? std::string()
                                                  : Lang::GetText("No advertisement can be shown now");
    };
    auto& gem = AddButton(
        "Gem", [this](const std::vector<std::string>&) { OnClickGem(); }, "Buy");
    // Hidden until Set receives a callback for it.
    gem.visible = false;
}

// Rejects bad authored content while loading, with the path of the faulty field in the error,
// instead of leaving it to turn up when the popup opens.
void UIWatchAdPopup::Load(const nlohmann::json& fields) {
    UIWindow::Load(fields);
    // One content per placement, each with a text: a second one for a placement would never show.
    std::set<std::string> origins;
    for (size_t i = 0; i < contents.size(); ++i) {
        const auto& content = contents[i];
        const std::string at = "contents/" + std::to_string(i);
        if (content.origin.empty())
            throw engine::FieldError({}, "/" + at + "/origin", "expected the placement the content is for");
        if (content.text.empty()) throw engine::FieldError({}, "/" + at + "/text", "expected a text");
        // insert reports false for a value already in the set: if entries 0 and 2 name the same
        // placement, the error points at /contents/2/origin.
        if (!origins.insert(content.origin).second)
            throw engine::FieldError({}, "/" + at + "/origin",
                                     "the placement '" + content.origin + "' has a content already");
    }
    // The default content may be left out, but once it is authored it needs a text.
    if (fields.contains("defaultContent") && defaultContent.text.empty())
        throw engine::FieldError({}, "/defaultContent/text", "expected a text");
}

bool UIWatchAdPopup::Show(const std::string& adOrigin, std::function<void()> onAdButtonClicked,
                          std::function<void()> onGemButtonClicked, ItemAmount price) {
    auto* windows = WindowManager::Instance();
    // The cast gives null when the window under this id is of another type, and Show then returns
    // false like it does for a missing window.
    auto* popup = windows ? dynamic_cast<UIWatchAdPopup*>(windows->Get(WindowID::AdInfoPopup)) : nullptr;
    if (!popup) return false;
    // A popup that is already open is reused: Set below replaces its placement, callbacks and
    // price.
    if (!popup->IsOpen() && !windows->Open(*popup)) return false;
    popup->Set(adOrigin, std::move(onAdButtonClicked), std::move(onGemButtonClicked), price);
    return true;
}

// Returns a reference to one of this popup's own members, never a temporary; Set relies on that
// when it compares addresses.
const AdContent& UIWatchAdPopup::ContentFor(const std::string& origin) const {
    for (const auto& content : contents)
        if (content.origin == origin) return content;
    return defaultContent;
}

void UIWatchAdPopup::Set(const std::string& origin, std::function<void()> onAd, std::function<void()> onGem,
                         ItemAmount gemPrice) {
    adOrigin = origin;
    onAdButtonClicked = std::move(onAd);
    onGemButtonClicked = std::move(onGem);
    price = gemPrice;
    const AdContent& content = ContentFor(origin);
    // The same address means that no entry matched. The popup still shows the default content, and
    // the warning tells that the placement has none of its own.
    if (&content == &defaultContent) Log::Wrn(kMissingContent);
    icon = content.icon;
    txtText = content.text;
    // An empty std::function converts to false, so passing no gem callback is what hides the gem
    // button.
    btnGem = static_cast<bool>(onGemButtonClicked);
    if (auto* gem = FindButton("Gem")) {
        gem->visible = btnGem;
        gem->label = btnGem ? price.ToPrice() : std::string();
    }
}

void UIWatchAdPopup::OnClickWatch() {
    // Checked again here because the advertisement may have stopped being ready since the button
    // was drawn.
    if (!AdsAvailability::IsRewardedReady()) return;
    // Closing forgets the callbacks, so the one to call is taken first.
    auto onAd = std::move(onAdButtonClicked);
    OnClickClose();
    // Rest comes before the callback: if the callback opens this popup again, a later Rest would
    // wipe what the new Show has set.
    Rest();
    if (onAd) onAd();
}

void UIWatchAdPopup::OnClickGem() {
    if (!onGemButtonClicked) return;
    // Moved out for the same reason as in OnClickWatch: closing runs Rest, which sets the member
    // to null.
    auto onGem = std::move(onGemButtonClicked);
    OnClickClose();
    Rest();
    onGem();
}

// Can run twice for one click, from OnDisable and from the click handler, so each step must be
// harmless when repeated. The icon and text stay as they are until the next Set.
void UIWatchAdPopup::Rest() {
    adOrigin.clear();
    onAdButtonClicked = nullptr;
    onGemButtonClicked = nullptr;
    price = ItemAmount{};
    btnGem = false;
    if (auto* gem = FindButton("Gem")) gem->visible = false;
}

void UIWatchAdPopup::OnDisable() {
    Rest();
    UIWindow::OnDisable();
}

void UIWatchAdPopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["adOrigin"] = adOrigin;
    out["icon"] = icon;
    out["text"] = txtText;
    out["gem"] = btnGem;
    out["price"] = btnGem ? price.ToPrice() : std::string();
    out["ready"] = AdsAvailability::IsRewardedReady();
}

WindowDisplay UIWatchAdPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::List;
    display.title = Lang::GetText("Free reward");
    display.closable = true;
    DisplayRow row;
    row.key = "content";
    row.picture = icon;
    row.label = Lang::GetText(txtText);
    row.detail = Lang::GetText("Watch a short advertisement to get it.");
    display.Section().rows.push_back(std::move(row));
    DisplayButton watch = DisplayButtonOf("Watch");
    watch.label = Lang::GetText("Watch");
    display.buttons.push_back(std::move(watch));
    // The price goes into its own field here, so the caption is the plain word, while the label
    // written by Set holds the price.
    if (btnGem) {
        DisplayButton gem = DisplayButtonOf("Gem", DisplayButtonStyle::Secondary);
        gem.label = Lang::GetText("Buy");
        gem.price = price.ToPrice();
        display.buttons.push_back(std::move(gem));
    }
    return display;
}

}  // namespace archipel
