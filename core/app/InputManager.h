#pragma once

#include "core/app/MonoBase.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace archipel {

// The input gate: taps reach the game only while the UI event system is enabled.
class InputManager : public engine::ComponentOf<InputManager, MonoBase> {
public:
    void OnTap(const engine::Finger& finger);
    void BlockInput(bool block);
    engine::UIEventSystem* System();

protected:
    // Taps recognised by the engine's gestures come in here.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::UIEventSystem* system_ = nullptr;
    uint64_t tapListener_ = 0;
};

}  // namespace archipel
