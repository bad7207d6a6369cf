#pragma once

#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Routine.h"

namespace archipel {

class Task;

// Runs the tasks of its object one at a time: when none is current, the first valid one.
class Agent : public engine::ComponentOf<Agent, MonoBase> {
public:
    Task* CurrentTask() const { return current_; }
    const std::vector<Task*>& Tasks() const { return tasks_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Think();

    std::vector<Task*> tasks_;
    Task* current_ = nullptr;
};

}  // namespace archipel
