#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

// The badge of the storage's menu button: an exclamation mark while the storage is full (it has
// no counter and no check mark).
//
// Authored (object paths): `objContent` (the badge as a whole), `exclemationMark`.
class StackIndicator : public engine::ComponentOf<StackIndicator, MonoBase> {
public:
    engine::Ref<engine::GameObject> objContent;
    engine::Ref<engine::GameObject> exclemationMark;

    // What a front-end reads: the badge shows its exclamation mark.
    bool exclamationShown = false;

    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("objContent", contentPath_);
        v("exclemationMark", markPath_);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string contentPath_;
    std::string markPath_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
