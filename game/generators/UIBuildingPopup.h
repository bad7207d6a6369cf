#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class Generator;
class GeneratorConfig;
class GeneratorSlot;
class MButton;
class UIGeneratorTabComponent;

// The building window: one placed production building with its figures and upgrades, its stored
// output, a converter's inputs, and the actions demolish, motivate and pause. It shows the
// building last asked for (GeneratorSlot::WindowTarget) whenever it opens.
//
// Buttons: "sell", "motivate", "pause", then the tab's "upgrade<Figure>" and
// "quickUpgrade<Figure>". Parts (children, made when the scene has none): "Tab", "BtnSell",
// "BtnMotivate", "BtnPause".
class UIBuildingPopup : public engine::ComponentOf<UIBuildingPopup, UIWindow> {
public:
    static constexpr const char* kAdPlacement = "generator_motivation";
    static constexpr const char* kSellButton = "sell";
    static constexpr const char* kMotivateButton = "motivate";
    static constexpr const char* kPauseButton = "pause";

    engine::Ref<MButton> btnSell;
    engine::Ref<MButton> btnMotivate;
    engine::Ref<MButton> btnPause;

    UIBuildingPopup();

    // Shows the building; with none the window closes.
    void Set(GeneratorSlot* slot, bool animate);

    Generator* GetGenerator() const;
    GeneratorSlot* GetGeneratorSlot() const;
    UIGeneratorTabComponent* GetGeneratorTabComponent() const;
    const GeneratorConfig* Config() const { return config_; }

    // Refreshes the three action buttons.
    void SetButtons();
    // The motivate button's text: "Motivate", or the motivation time left.
    std::string MotivateText() const;

    // Asks to demolish the building (the confirmation window decides).
    void OnClickSell();
    // Asks for a rewarded advertisement that motivates the building; nothing while motivated.
    void OnClickMotivate();
    void OnClickPause();

    static bool InitialTutorialCompleted();
    static bool AnyTutorialRunning();

    void DescribeContent(nlohmann::ordered_json& content) const override;
    // The building's status, product and stored output, a converter's inputs, a row per figure
    // with its level, value and upgrade price, and the actions motivate, pause and demolish.
    WindowDisplay Display() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureParts();
    // Closes the window; while it is still opening, on its next frame.
    void CloseSoon();
    bool MotivationAvailable() const;

    engine::Ref<GeneratorSlot> slot_;
    engine::Ref<UIGeneratorTabComponent> tab_;
    const GeneratorConfig* config_ = nullptr;
    uint64_t dataID_ = 0;
    // The building asked for last, as seen when it was taken up.
    engine::Ref<GeneratorSlot> seenTarget_;
    bool closePending_ = false;
    bool partsMade_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
