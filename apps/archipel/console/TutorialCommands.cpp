// The console's tutorial commands: where the tutorial stands, what it waits for and points at.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/UINPCDialog.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// The command runs through here before it looks at its arguments, so a missing player ends in a
// CommandError with a readable message instead of a dereferenced empty App::Player.
Player& TutorialPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// Config() can return null for a saved record. Such a record is still listed, with empty texts,
// enabled false and 0 steps, while id, index, completed and progress come from the record itself.
// The "initial" test asks for a non-null config first, because a null config would otherwise equal
// a null InitialTut().
Json TutorialRecordJson(TutorialData& data) {
    const TutorialConfig* config = data.Config();
    return Json{{"id", data.ID()},
                {"name", config ? config->name : ""},
                {"title", config ? config->title : ""},
                {"enabled", config ? config->isEnabled : false},
                {"steps", config ? config->StepCount() : 0},
                {"index", data.index},
                {"completed", data.isCompleted},
                {"progress", data.currentStepProgress},
                {"initial", config && config == TutorialHelper::InitialTut()}};
}

// Builds the reply of the bare command and also of skip, click and complete, which call it after
// acting, so their callers see the state that the action left behind.
Json TutorialStateJson(Player& player) {
    auto& manager = player.tutorial;
    Json out;
    const TutorialConfig* initial = TutorialHelper::InitialTut();
    out["initial"] = initial ? Json(initial->name) : Json(nullptr);
    out["initialCompleted"] = TutorialHelper::IsInitialCompleted();
    // With no tutorial running, "running" is null and the step, steps and progress keys are
    // absent, so a reader has to test "running" first.
    TutorialData* running = manager.currentTutorial;
    if (running) {
        const TutorialConfig* config = running->Config();
        out["running"] = config ? config->name : "";
        out["step"] = running->index;
        out["steps"] = config ? config->StepCount() : 0;
        out["progress"] = running->currentStepProgress;
        // A running tutorial may have no current step. Then kind, waitsFor and settings are left
        // out, though step and progress are still given.
        if (TutorialStep* step = running->CurrentStep()) {
            out["kind"] = step->Kind();
            out["waitsFor"] = step->WaitsFor();
            out["settings"] = step->DescribeSettings();
        }
    } else {
        out["running"] = nullptr;
    }
    // "pointer" is present in each reply, with the value "none" inside when there is no widget,
    // whereas "dialog" is missing when there is no dialog instance.
    if (auto* widget = UITutorialVisualWidget::Instace())
        out["pointer"] = widget->Describe();
    else
        out["pointer"] = Json{{"pointer", "none"}};
    if (auto* dialog = UINPCDialog::Instance()) out["dialog"] = dialog->Describe();
    Json records = Json::array();
    for (auto& [id, data] : manager.datas) records.push_back(TutorialRecordJson(data));
    out["tutorials"] = records;
    return out;
}

}  // namespace

void Console::RegisterTutorialCommands() {
    AddCommand(
        "tutorial", "tutorial [skip|click|complete]",
        "the running tutorial: step index and kind, what it waits for, what it points at; skip completes "
        "the step as its action would, click clicks the quest-giver dialog, complete ends the tutorial",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 1, "tutorial [skip|click|complete]");
            auto& player = TutorialPlayer();
            if (args.empty()) return TutorialStateJson(player);
            const std::string& word = args[0];
            if (word == "skip") {
                if (!player.tutorial.currentTutorial) throw CommandError("no tutorial is running");
                // Read before the skip, because the skip may change the index or end the tutorial.
                // If it moves from step 2 to step 3, the reply has skipped 2 and step 3.
                const int32_t before = player.tutorial.currentTutorial->index;
                player.tutorial.SkipCurrentStep();
                Json out = TutorialStateJson(player);
                out["skipped"] = before;
                return out;
            }
            if (word == "click") {
                auto* dialog = UINPCDialog::Instance();
                // Not open and open but not yet shown are told apart, so a script can tell when it
                // is enough to let more time pass before clicking.
                if (!dialog || !dialog->IsOpen()) throw CommandError("the quest-giver dialog is not open");
                if (!dialog->IsShown()) throw CommandError("the quest-giver dialog has not appeared yet");
                dialog->OnClick();
                return TutorialStateJson(player);
            }
            if (word == "complete") {
                TutorialData* running = player.tutorial.currentTutorial;
                // Without a running tutorial this falls back to the initial one, so complete also
                // works before that has started. A running tutorial that has no config does not
                // fall back; it ends in the error below.
                const TutorialConfig* config = running ? running->Config() : TutorialHelper::InitialTut();
                if (!config) throw CommandError("there is no tutorial to complete");
                player.tutorial.CompleteTutorial(config);
                return TutorialStateJson(player);
            }
            throw CommandError(
                fmt::format("unknown tutorial command '{}': use skip, click or complete", word));
        });
}

}  // namespace archipel
