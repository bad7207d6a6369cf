#pragma once

#include <string>

#include "core/ui/UIText.h"
#include "core/ui/UIWindow.h"

namespace archipel {

// The request to rate the game (window RateUsPopup): the request text and a button to the store
// page; closing it otherwise does nothing.
//
// Buttons: "Rate". Authored field: "storeLink" (the store page of the game).
class UIRateUsPopup : public engine::ComponentOf<UIRateUsPopup, UIWindow> {
public:
    static constexpr const char* kRateButton = "Rate";

    UIText txtMessage;
    std::string storeLink;

    UIRateUsPopup();

    void SetMessage(const std::string& text) { txtMessage.text = text; }
    // Closes the request and opens the store page.
    void OnClickRate();

    nlohmann::ordered_json Describe() const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("storeLink", storeLink);
    }
};

}  // namespace archipel
