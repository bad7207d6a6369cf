#pragma once

#include <string>

#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class GeneratorConfig;

// The notice that a research has unlocked a building kind: its title and its first icon.
class UINewBuildingInfoPopup : public engine::ComponentOf<UINewBuildingInfoPopup, UIWindow> {
public:
    UIText txtTitle;
    UIImage imgIcon;

    // Shows the kind; with none the window closes.
    void Set(const GeneratorConfig* config);
    // Sets the notice of the running game up and opens it. False when there is no such window or
    // it cannot open now.
    static bool Show(const GeneratorConfig* config);

    const GeneratorConfig* Config() const { return config_; }

    void DescribeContent(nlohmann::ordered_json& content) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CloseSoon();

    const GeneratorConfig* config_ = nullptr;
    bool closePending_ = false;
};

}  // namespace archipel
