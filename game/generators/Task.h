#pragma once

#include <functional>

#include "core/app/MonoBase.h"

namespace archipel {

class Movement;

// One thing an agent can do; subclasses say when it applies and how it starts.
class Task : public engine::ComponentOf<Task, MonoBase> {
public:
    virtual bool IsValid() { return false; }
    void Run(std::function<void()> onCompleted);
    Movement* GetMovement();

protected:
    virtual void OnStart() {}
    // Subclasses call this when done.
    void Complete();

    std::function<void()> onCompleted_;

private:
    Movement* movement_ = nullptr;
    bool movementLooked_ = false;
};

}  // namespace archipel
