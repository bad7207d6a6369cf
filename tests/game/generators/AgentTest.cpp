#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/generators/Agent.h"
#include "game/generators/Movement.h"
#include "game/generators/Task.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace agent_test {

// Walks to a point once, while it has somewhere to go.
class GoThere : public engine::ComponentOf<GoThere, Task> {
public:
    int runs = 0;
    bool wanted = true;
    bool IsValid() override { return wanted; }

protected:
    void OnStart() override {
        ++runs;
        wanted = false;
        GetMovement()->Move({10, 0, 0}, [this] { Complete(); });
    }
};

TEST(AgentTest, RunsTheFirstValidTaskUntilItCompletes) {
    engine::Engine engine(testing::EngineOptionsForTest());
    auto& object = engine.CreateObject("Walker");
    auto& task = object.AddComponent<GoThere>();
    object.AddComponent<Movement>();
    auto& agent = object.AddComponent<Agent>();
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_EQ(agent.CurrentTask(), &task);
    EXPECT_EQ(task.runs, 1);
    engine.Advance(5);
    // The movement covers twice the remaining distance per second: it closes in and then calls back.
    EXPECT_NEAR(object.transform().Position().x, 10.f, 0.4f);
    EXPECT_EQ(agent.CurrentTask(), nullptr);
    EXPECT_EQ(task.runs, 1) << "no longer valid";
}

}  // namespace
}  // namespace archipel
