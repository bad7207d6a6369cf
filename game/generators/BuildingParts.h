#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/TweenSequence.h"

namespace archipel {

// Marks one level variant of a building's look; the building shows exactly one of them.
class BuildingElement : public engine::ComponentOf<BuildingElement, MonoBase> {};

// Marks a part of a building that bounces when goods are collected.
class BuildingTweenTarget : public engine::ComponentOf<BuildingTweenTarget, MonoBase> {};

// The bounce of a collected building part: a punch of its scale.
class BuildingClaimAnimation : public engine::ComponentOf<BuildingClaimAnimation, MonoBase> {
public:
    double jumpUpDuration = 0.8;
    engine::Ease jumpUpEase = engine::Ease::InOutQuart;
    float force = 0.11f;
    bool cache = true;

    void Play(int index);
    int LastIndex() const { return lastIndex_; }

    template <class V>
    void Fields(V& v) {
        v("jumpUpDuration", jumpUpDuration);
        v("jumpUpEase", jumpUpEase);
        v("force", force);
        v("cache", cache);
    }

protected:
    void OnDestroy() override;

private:
    engine::TweenSequence sequence_;
    engine::Vec3 restScale_{1.f, 1.f, 1.f};
    bool built_ = false;
    int lastIndex_ = -1;
};

// While enabled, keeps another object switched off, and restores it afterwards.
class DisableOtherElement : public engine::ComponentOf<DisableOtherElement, MonoBase> {
public:
    std::string objToDisable;

    template <class V>
    void Fields(V& v) {
        v("objToDisable", objToDisable);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool wasActive_ = false;
};

// A road piece: gives its look the shared road material (colour) when one is set.
class RoadComponent : public engine::ComponentOf<RoadComponent, MonoBase> {
public:
    std::string mat;

    template <class V>
    void Fields(V& v) {
        v("mat", mat);
    }

protected:
    void OnEnable() override;
};

}  // namespace archipel
