#pragma once

#include <cstdint>
#include <string>

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class Item;

// A selling panel for one good: a slider for how many units, and two buttons that sell the
// chosen units and all units. Without a good (or with none held) it shows its no-item content.
//
// Authored (object paths, all optional): `noItemContent`, `sliderObject`, `buttons`.
class UISellResourceWidget : public engine::ComponentOf<UISellResourceWidget, MonoBase> {
public:
    engine::Ref<engine::GameObject> noItemContent;
    engine::Ref<engine::GameObject> sliderObject;
    engine::Ref<engine::GameObject> buttons;

    // --- what a front-end reads
    uint64_t itemID = 0;
    bool hasItem = false;
    float slider = 0.5f;
    std::string title;
    std::string icon;
    // What the chosen units and all units pay.
    std::string sellSelectedText;
    std::string sellAllText;

    // Shows `item`, or the no-item content for nullptr or an entry with nothing held.
    void Set(const Item* item);
    void Set(uint64_t id);
    // Clamped to 0 ... 1.
    void SetSlider(float value);

    double HeldAmount() const;
    // held x slider rounded up, clamped to 1 ... held; 0 without an item.
    double SelectedAmount() const;

    bool SellSelected();
    bool SellAll();

    template <class V>
    void Fields(V& v) {
        v("noItemContent", noItemPath_);
        v("sliderObject", sliderPath_);
        v("buttons", buttonsPath_);
    }

protected:
    void Awake() override;

private:
    void RefreshTexts();
    void ShowContent();

    std::string noItemPath_;
    std::string sliderPath_;
    std::string buttonsPath_;
};

}  // namespace archipel
