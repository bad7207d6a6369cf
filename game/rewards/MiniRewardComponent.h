#pragma once

#include <cstdint>
#include <string>

#include "core/app/MonoBase.h"

namespace archipel {

enum class MiniRewardType : int32_t { Chest = 0, Animal = 1 };

// A place on the island where a small reward can show up: its `content` (a child, by path; the
// object itself when empty) is hidden until the manager shows it, and a tap on it finds it.
class MiniRewardComponent : public engine::ComponentOf<MiniRewardComponent, MonoBase> {
public:
    MiniRewardType type = MiniRewardType::Chest;
    std::string content;
    float weight = 1.f;

    float Weight() const { return weight; }
    void Show();
    void Hide();
    bool IsShown() const;
    engine::GameObject* Content() const;

    template <class V>
    void Fields(V& v) {
        // "type" names the component in a scene document.
        v("rewardType", type);
        v("content", content);
        v("weight", weight);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace archipel
