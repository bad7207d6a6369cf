#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/items/ItemAmount.h"
#include "core/ui/UIWindow.h"
#include "game/rewards/AdContent.h"

namespace archipel {

// The popup that says what a rewarded advertisement gives before it is shown, with the content
// authored for its placement. Its watch button waits for an advertisement to be ready; the
// optional hard-currency button buys the same for a price instead.
//
// Buttons: "Watch", "Gem".
class UIWatchAdPopup : public engine::ComponentOf<UIWatchAdPopup, UIWindow> {
public:
    static constexpr const char* kMissingContent = "Missing ad info content";

    // Authored per placement; defaultContent stands in for a placement without one.
    std::vector<AdContent> contents;
    AdContent defaultContent;

    // What the popup shows now.
    std::string icon;
    std::string txtText;
    bool btnGem = false;

    std::string adOrigin;
    std::function<void()> onAdButtonClicked;
    std::function<void()> onGemButtonClicked;
    ItemAmount price;

    UIWatchAdPopup();

    // Opens the popup for a placement; false when there is no such popup or it cannot open.
    static bool Show(const std::string& adOrigin, std::function<void()> onAdButtonClicked,
                     std::function<void()> onGemButtonClicked = {}, ItemAmount price = {});

    void Set(const std::string& adOrigin, std::function<void()> onAdButtonClicked,
             std::function<void()> onGemButtonClicked, ItemAmount price);
    // The content authored for a placement, or the default one.
    const AdContent& ContentFor(const std::string& origin) const;
    void OnClickWatch();
    void OnClickGem();
    // Forgets the placement and both callbacks.
    void Rest();

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("contents", contents);
        v("defaultContent", defaultContent);
    }
    void Load(const nlohmann::json& fields) override;
    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnDisable() override;
};

}  // namespace archipel
