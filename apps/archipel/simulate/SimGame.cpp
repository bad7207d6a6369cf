/*
 * Drives the console's game for a bot and keeps the tallies of the run. Commands go through Do,
 * which counts them, while the handlers set up by Subscribe add up goods, coins and milestones as
 * the game raises its events. Time is kept twice: Elapsed reads the game's clock, and Now gives
 * the schedule that Advance moves by the exact seconds asked for. Boot has to succeed before the
 * rest is used, since it fixes the start of the run and registers the handlers.
 */
#include "apps/archipel/simulate/SimGame.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/StackRecord.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/LandConfig.h"
#include "game/levels/LandData.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestlineTemplate.h"

namespace archipel::sim {

SimGame::SimGame(HostOptions options, double fps) : options_(std::move(options)), fps_(fps) {
    console_ = std::make_unique<Console>(options_);
    // The bot reads answers, not the event journal: recording every event would cost a JSON
    // document per event.
    EventJournal::enabled = false;
}

// The handlers capture this and write into the tallies, so they go before any member they touch.
SimGame::~SimGame() {
    subscriptions_.clear();
}

std::optional<std::string> SimGame::Boot() {
    if (auto error = console_->Boot()) return error;
    EventJournal::enabled = false;
    // Read once the boot is over, so the boot's own time is not part of the run.
    startUnix_ = console_->Host().Engine().Clock().UnixNow();
    scheduled_ = scheduledAt_ = 0.0;
    Subscribe();
    return std::nullopt;
}

// Runs at the boot and again after a restart. Clearing the list first keeps a handler from
// counting an event twice. The tallies themselves carry on; just the coin baseline starts afresh.
void SimGame::Subscribe() {
    subscriptions_.clear();
    subscriptions_.emplace_back(Events::OnGeneratorProducedItem, [this](GeneratorComponent& component) {
        const Generator* generator = component.Data();
        const GeneratorConfig* config = generator ? generator->Config() : nullptr;
        if (!config || config->producedItem.id == 0) return;
        made_[config->producedItem.id] += generator->ProductionPerCycle.Value();
    });
    // An exchange counts as a sale only when the item given is one that goes into the storage, so
    // other exchanges stay out of the sale income.
    subscriptions_.emplace_back(
        Events::OnItemExchanged, [this](const ItemAmount& given, const ItemAmount& got) {
            const auto* registry = MasterConfig::Current();
            const auto* item = registry ? registry->Get<ItemConfig>(given.itemID) : nullptr;
            if (!item || !item->isAddedToStack) return;
            sold_[given.itemID] += given.amount;
            saleIncome_ += got.amount;
        });
    subscriptions_.emplace_back(Events::OnExpeditionCompleted, [this](uint64_t) { ++expeditionsCompleted_; });
    subscriptions_.emplace_back(Events::OnExpeditionStarted, [this](uint64_t) { Mark("first expedition"); });
    subscriptions_.emplace_back(Events::OnResearchComplete, [this](uint64_t) { Mark("first research"); });
    subscriptions_.emplace_back(Events::OnTutorialCompleted, [this] { Mark("tutorial done"); });
    subscriptions_.emplace_back(Events::OnLandUnlocked, [this](LandData& land) {
        const auto* config = land.Config();
        Mark("land " + (config ? config->name : std::to_string(land.templateID)));
    });
    subscriptions_.emplace_back(Events::OnGeneratorBought, [this](Generator& generator) {
        const auto* config = generator.Config();
        if (config) Mark("first " + config->name);
    });
    subscriptions_.emplace_back(Events::OnQuestlineCompleted, [this](QuestLine& line) {
        Mark(line.questlineTemplate ? line.questlineTemplate->name + " done" : "a quest line done");
    });
    subscriptions_.emplace_back(Events::OnItemAddedToStack, [this](Item&) {
        // Asking for the mark first spares the storage check on later items once the moment is
        // recorded.
        if (Marked("storage full") || !App::Player || !App::Player->inventory.stackData) return;
        if (App::Player->inventory.stackData->IsFull(App::Player->inventory)) Mark("storage full");
    });
    // Coins gained, whatever paid them, and the player's level (which moves with experience).
    lastCoins_ = -1.0;
    subscriptions_.emplace_back(Events::OnItemChanged, [this](uint64_t id) {
        if (!App::Player) return;
        // Looked up on the first change that finds the configs loaded, and tried again as long as
        // the id is 0.
        if (coinsID_ == 0) {
            const auto* registry = MasterConfig::Current();
            const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
            coinsID_ = icons ? icons->SoftCurrency.id : 0;
        }
        // Checked before the filter on coins, because a change of any item may come with a new
        // level. The first level seen is a baseline without a milestone: a save at level 5 marks
        // nothing until level 6. A jump from 3 to 5 marks level 5 alone.
        const int level = App::Player->playerExperience.Level() + 1;
        if (level > level_) {
            if (level_ > 0) Mark(fmt::format("level {}", level));
            level_ = level;
        }
        if (id != coinsID_) return;
        const double now = App::Player->inventory.GetAmount(coinsID_);
        // Rises alone are added: readings of 100, 150, 120 and 130 earn 50 + 10 = 60. A negative
        // lastCoins_ means no reading yet, so the first one just sets the baseline.
        if (lastCoins_ >= 0 && now > lastCoins_) coinsEarned_ += now - lastCoins_;
        lastCoins_ = now;
    });
}

// A line the console does not know gets an answer of the same shape as a refusal, but does not
// count among the refusals.
Json SimGame::Do(const std::string& line) {
    ++commands_;
    auto answer = console_->Execute(line);
    if (!answer) return Json{{"ok", false}, {"error", "not a command"}};
    if (!answer->value("ok", false)) ++refusals_;
    return std::move(*answer);
}

Json SimGame::Get(const std::string& line) {
    Json answer = Do(line);
    if (!answer.value("ok", false)) return Json::object();
    return answer;
}

std::vector<std::string> SimGame::OpenWindows() const {
    std::vector<std::string> names;
    if (auto* manager = WindowManager::Instance())
        for (const auto* window : manager->openedWindows) names.push_back(window->DisplayName());
    return names;
}

void SimGame::Advance(double seconds) {
    if (!(seconds > 0) || console_->QuitRequested()) return;
    // The frames are counted from Elapsed, not from Now, so an overshoot is taken off the next
    // call. At 10 fps, 1.05 s from 0 takes 11 frames and ends at 1.1; another 1 s aims at 2.05 and
    // takes 10 frames, not 11.
    const double target = Now() + seconds;
    // Whole frames up to the target; a hair below a frame's worth (rounding of the clock) is none.
    const auto frames = static_cast<int64_t>(std::ceil((target - Elapsed()) * fps_ - 1e-3));
    if (frames > 0) {
        // The console's own run command: the engine's frames at the chosen rate, the clock moving
        // along.
        const Json answer = Do(fmt::format("run {} {}", static_cast<double>(frames) / fps_, fps_));
        frames_ += answer.value("frames", int64_t{0});
    }
    // Set even when no frame was needed, so the schedule still moves by the full time.
    scheduled_ = target;
    scheduledAt_ = Elapsed();
}

double SimGame::Now() const {
    // Time that passed outside Advance (a command's own frames, time away) moves the schedule too.
    return scheduled_ + std::max(0.0, Elapsed() - scheduledAt_);
}

void SimGame::Leave(double seconds, bool quit) {
    // Never past the end of the run.
    if (end_ > 0) seconds = std::min(seconds, end_ - Now());
    if (seconds <= 0) return;
    const std::string away = fmt::format("clock advance {}", seconds);
    if (quit) {
        // The application quits (a save), the phone sits for a while, the game starts from its save.
        Do("quit");
        Do(away);
        Do("restart");
        // The restarted game may ask its first questions again, and it needs the journal off and
        // the handlers registered anew.
        AnswerFirstStart();
        EventJournal::enabled = false;
        Subscribe();
    } else {
        Do("pause");
        Do(away);
        Do("resume");
    }
    away_ += seconds;
}

void SimGame::Mark(const std::string& name) {
    if (Marked(name)) return;
    milestones_.push_back(Milestone{Elapsed(), name});
}

bool SimGame::Marked(const std::string& name) const {
    for (const auto& m : milestones_)
        if (m.name == name) return true;
    return false;
}

void SimGame::AnswerFirstStart() {
    if (Get("boot").value("consent_popup", false)) Do("consent accept");
    // The boot state is read again, since accepting the consent may have moved the boot on.
    if (Get("boot").value("stage", std::string()) == "language") Do("lang en");
}

double SimGame::Elapsed() const {
    return console_->Host().Engine().Clock().UnixNow() - startUnix_;
}

}  // namespace archipel::sim
