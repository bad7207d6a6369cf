/*
 * Keeps a table that maps each command name to its usage, its help text and the function that runs
 * it, and drives a hosted game through that table. A line of input goes through RunLines and
 * Execute to ExecuteLine, which splits it into words, looks up the first one, runs the function
 * with the rest and wraps its result or its exception in one JSON answer. The command functions
 * reach the game partly through the host's engine and partly through global objects such as
 * App::Player, WindowManager and LoadingPanel, which may be absent and are tested for before use.
 * Boot must succeed before commands other than help are run. Restart swaps the host for a new one,
 * so the engine and its clock are fetched from host_ at each use and not kept.
 */
#include "apps/archipel/console/Console.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Event.h"
#include "core/app/LoadingPanel.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/LevelTemplate.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowTween.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"

namespace archipel {

namespace {

// Bounds the time one run command can take. At the default 60 frames per second it allows 333,333
// s, a little under 93 hours of game time.
constexpr int64_t kMaxFramesPerRun = 20'000'000;
// A frame of up to about three hours: long frames show what a stalled device would do.
constexpr double kMinFramesPerSecond = 0.0001;
// The shortest frame a run can ask for is thus 1 ms.
constexpr double kMaxFramesPerSecond = 1000.0;

// Both forms of help return this text, so it has to change together with CommandArgs::Split, which
// does the splitting, and with IsComment.
constexpr std::string_view kQuoting =
    "Words are separated by blanks. A name with spaces goes in double quotes, as in tap \"Slot 1\" or "
    "build 0 \"Berry Farm\"; inside quotes, \\\" is a quote and \\\\ a backslash. Lines that are blank or "
    "start with # are comments.";

// Blank lines and lines whose first word starts with '#'.
bool IsComment(const Console::Args& words) {
    // The empty test comes first because a blank line has no words[0] to look at. Only the first
    // word counts, so a # further along is an ordinary argument.
    return words.empty() || words[0].starts_with('#');
}

// Reads an optional count argument: with a fallback of 20, no argument gives 20 and "5" gives 5.
// The lower bound of 0 keeps a negative number from turning into a huge size_t in the cast.
size_t CountArg(const Console::Args& args, size_t index, size_t fallback) {
    if (args.size() <= index) return fallback;
    return static_cast<size_t>(CommandArgs::Integer(args[index], "N", 0));
}

// Why the window manager refused to open a window, in the order it checks.
std::string WhyNotOpened(WindowManager& manager, UIWindow& window) {
    // Called after Open has returned false, this reads the conditions again to find the one to
    // report. It changes nothing.
    const std::string name = window.DisplayName();
    if (manager.BlockOpening)
        return fmt::format("window {} cannot open now: opening windows is blocked", name);
    // The caller tries to open only a window that is not open, so an animation still playing here
    // is the closing one.
    if (const auto* tween = window.Tween(); tween && tween->IsPlaying())
        return fmt::format("window {} is still closing", name);
    if (!window.OpenRequirementsMet())
        return fmt::format("window {} is locked: its requirements are not met", name);
    // Reached when none of the conditions above holds, so that the refusal still carries a
    // message.
    return fmt::format("window {} did not open", name);
}

// Adds the content name beside every configuration id a described event argument carries.
void NameConfigs(nlohmann::json& value, const MasterConfig& registry) {
    // Arrays are walked element by element, nested arrays included. An object is searched only at
    // its own level: an id inside an object within an object gets no name.
    if (value.is_array()) {
        for (auto& element : value) NameConfigs(element, registry);
        return;
    }
    if (!value.is_object()) return;
    for (const char* key : {"configID", "itemID"}) {
        auto it = value.find(key);
        // Numbers stored as signed integers are passed over too, so a negative value is never
        // turned into an id.
        if (it == value.end() || !it->is_number_unsigned()) continue;
        // An id the registry does not know leaves the object as it was. When an object holds both
        // keys and both are known, the name of itemID wins, as it is written last.
        if (const auto* config = registry.Find(it->get<uint64_t>())) value["name"] = config->name;
    }
}

}  // namespace

Console::Console(HostOptions options) : options_(std::move(options)) {
    // Built from the member, since the parameter has been moved from. The member is kept unchanged
    // for the console's whole life because Restart derives each new run's options from it.
    host_ = std::make_unique<GameHost>(options_);
    EventJournal::enabled = true;
    RegisterCommands();
}

Console::~Console() {
    // The switch belongs to the journal and not to the host, so destroying the host would leave it
    // on.
    EventJournal::enabled = false;
}

std::optional<std::string> Console::Boot() {
    return host_->Boot();
}

void Console::AddCommand(const std::string& name, std::string usage, std::string help,
                         std::function<Json(const Args&)> run) {
    // A name registered twice keeps the later entry, without an error. The map is ordered by name,
    // which gives help its alphabetical list.
    commands_[name] = Command{std::move(usage), std::move(help), std::move(run)};
}

Console::Json Console::ClockState() {
    auto& clock = host_->Engine().Clock();
    return Json{{"unix", clock.UnixSeconds()}, {"utc_offset", clock.UtcOffset()}};
}

uint64_t Console::ResolveItem(const std::string& text) {
    // The registry is tested here, so callers may use MasterConfig::Current() without a test once
    // this has returned an id.
    auto* registry = MasterConfig::Current();
    if (!registry) throw CommandError("no content is loaded");
    auto* icons = registry->Get<ItemIconsConfig>();
    const std::pair<const char*, const ConfigRef<ItemConfig>*> special[] = {
        {"soft", icons ? &icons->SoftCurrency : nullptr},
        {"hard", icons ? &icons->HardCurrency : nullptr},
        {"exp", icons ? &icons->ExpCurrency : nullptr},
        {"research", icons ? &icons->ResearchCurrency : nullptr},
    };
    // The four currency words are tried before the general lookup, so an item whose content name
    // is also "soft" cannot be reached by that name.
    for (const auto& [word, ref] : special) {
        if (text != word) continue;
        // A missing icons configuration and a reference that leads to no item are refused alike,
        // so a currency word never yields an id without an item behind it.
        if (!ref || !ref->Get()) throw CommandError(fmt::format("the content names no '{}' currency", word));
        return ref->id;
    }
    return ConfigResolver(registry).Resolve<ItemConfig>(text, "item").id;
}

Console::Json Console::Press(const Args& args) {
    // The check must precede the lines below: begin() + 2 is valid only with two words or more.
    // With exactly two, the button gets an empty argument list.
    if (args.size() < 2) throw CommandError("usage: press WINDOW BUTTON [ARGS]");
    auto* manager = WindowManager::Instance();
    if (!manager) throw CommandError("there is no window manager");
    const Args buttonArgs(args.begin() + 2, args.end());
    auto result = manager->Press(args[0], args[1], buttonArgs);
    // A window that was just opened takes clicks once its opening animation has played: frames
    // run until then, as a player would wait, and the answer says how long.
    int64_t waited = 0;
    auto* window = manager->Find(args[0]);
    // Captures by reference, so each call judges the newest press result and the newest window. A
    // window that refuses clicks for a reason other than a playing opening animation gets no wait
    // and is refused at once.
    auto opening = [&] {
        auto* tween = window ? window->Tween() : nullptr;
        return result.status == PressStatus::WindowNotInteractable && manager->IsOpen(*window) && tween &&
               tween->IsPlaying();
    };
    // 5.0 s at 60 frames per second makes a limit of 300 frames.
    const int64_t maxFrames = static_cast<int64_t>(kOpeningWaitSeconds * 60.0);
    while (opening() && waited < maxFrames) {
        host_->Engine().Step(1.0 / 60.0);
        ++waited;
        // The window is looked up again after every frame and not trusted to be the same object,
        // because a frame runs game code that can change the windows.
        window = manager->Find(args[0]);
        // The retry is itself the test of whether the window is ready. The first press with
        // another status ends the loop, so a press that succeeds is not repeated.
        result = manager->Press(args[0], args[1], buttonArgs);
    }
    if (!result.Ok()) {
        // Separates running out of frames, which gets its own message, from a refusal by the
        // window manager, whose text is passed on.
        if (opening())
            throw CommandError(
                fmt::format("window {} is still opening after {} s", args[0], kOpeningWaitSeconds));
        throw CommandError(result.message);
    }
    // The button may have answered a question the boot was waiting on. Outside the boot this does
    // nothing.
    ContinueBoot();
    Json answer{{"pressed", args[1]}, {"window", args[0]}};
    // Present only when frames were run, so its absence tells the reader that the press cost no
    // game time.
    if (waited > 0) answer["waitedFrames"] = waited;
    return answer;
}

Console::Json Console::DescribeEvents(size_t count) {
    // Without loaded content the events are still listed, just without names.
    const auto* registry = MasterConfig::Current();
    Json list = Json::array();
    for (auto& e : EventJournal::Last(count)) {
        Json entry{{"name", e.name}, {"arg", e.argument}};
        if (registry) {
            // The argument was copied into the entry before it was named, so it has to be copied
            // again afterwards. An argument {"itemID": 7} gains a "name" beside the id, while a
            // bare 7 stays as it is and the name goes into the entry's "about".
            NameConfigs(e.argument, *registry);
            entry["arg"] = e.argument;
            // A bare number is often a configuration id (an item, an expedition, a research).
            if (e.argument.is_number_unsigned())
                if (const auto* config = registry->Find(e.argument.get<uint64_t>()))
                    entry["about"] = config->name;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

void Console::Restart() {
    // The old run has to quit while its host still exists. If it has already quit, this does
    // nothing and the restart goes on.
    QuitGame();
    HostOptions next = options_;
    // Time and offset are taken from the old clock before its host is destroyed, so the new run
    // continues from the same moment and not from the start time in the options.
    next.startUnix = host_->Engine().Clock().UnixNow();
    next.utcOffset = host_->Engine().Clock().UtcOffset();
    ++restarts_;
    // A seeded run stays replayable across restarts, with fresh streams for the new session.
    if (next.seed) next.seed = *next.seed + static_cast<uint64_t>(restarts_);
    // Assigning the new host directly would construct it while the old one was still alive. The
    // reset makes sure the old game is gone first.
    host_.reset();
    host_ = std::make_unique<GameHost>(next);
    EventJournal::enabled = true;
    // Cleared before the boot, so that after a failed one RunLines still hands lines to Execute
    // instead of answering that the game quit.
    quitRequested_ = false;
    if (auto error = host_->Boot()) throw CommandError("the game cannot start again: " + *error);
}

void Console::ContinueBoot() {
    auto* panel = LoadingPanel::Current();
    // A missing panel or a finished one means there is no boot to carry on, which makes this
    // harmless to call after any press or language change.
    if (!panel || panel->IsDone()) return;
    if (auto error = host_->RunBoot()) throw CommandError("the boot failed: " + *error);
}

void Console::QuitGame() {
    if (quitRequested_) return;
    // Set before the engine quits, so a second call, even one made during the quit, returns at
    // once. The host stays alive and can still be asked for its clock by Restart.
    quitRequested_ = true;
    host_->Engine().Quit();
}

void Console::RegisterCommands() {
    RegisterProductionCommands();
    RegisterExpeditionCommands();
    RegisterChestCommands();
    RegisterResearchCommands();
    RegisterAnalyticsCommands();
    RegisterLandCommands();
    RegisterAdCommands();
    RegisterQuestCommands();
    RegisterArenaCommands();
    RegisterShopCommands();
    RegisterTutorialCommands();
    AddCommand("help", "help [COMMAND]", "lists the commands, or shows one", [this](const Args& args) {
        // The two numbers are the fewest and the most arguments allowed, here and in the commands
        // below.
        CommandArgs::Expect(args, 0, 1, "help [COMMAND]");
        if (args.size() == 1) {
            auto it = commands_.find(args[0]);
            if (it == commands_.end()) throw CommandError("unknown command '" + args[0] + "'");
            return Json{{"command", args[0]},
                        {"usage", it->second.usage},
                        {"help", it->second.help},
                        {"quoting", kQuoting}};
        }
        Json list = Json::array();
        for (const auto& [name, command] : commands_)
            list.push_back(Json{{"command", name}, {"usage", command.usage}, {"help", command.help}});
        return Json{{"commands", list}, {"quoting", kQuoting}};
    });

    AddCommand("clock", "clock | clock set UNIX [UTC_OFFSET] | clock advance SECONDS",
               "shows, sets or moves the wall clock (Unix seconds; offset in seconds east of UTC)",
               [this](const Args& args) {
                   auto& clock = host_->Engine().Clock();
                   if (args.empty()) return ClockState();
                   if (args[0] == "set") {
                       CommandArgs::Expect(args, 2, 3, "clock set UNIX [UTC_OFFSET]");
                       const int64_t unix = CommandArgs::Integer(args[1], "UNIX", 0, Epoch::kMaxUnix);
                       if (args.size() == 3) {
                           // The offset is read before anything is set, so a bad one leaves both
                           // the clock and the old offset untouched. The range is 14 hours either
                           // way, or 50,400 s; 7200 stands for two hours east of UTC.
                           const int64_t offset =
                               CommandArgs::Integer(args[2], "UTC_OFFSET", -14 * 3600, 14 * 3600);
                           clock.SetUtcOffset(static_cast<int32_t>(offset));
                       }
                       clock.Set(static_cast<double>(unix));
                       return ClockState();
                   }
                   if (args[0] == "advance") {
                       CommandArgs::Expect(args, 2, 2, "clock advance SECONDS");
                       const double seconds = CommandArgs::Number(args[1], "SECONDS");
                       const double target = clock.UnixNow() + seconds;
                       // The target is checked and not the step, so a negative step is judged by
                       // where it leads. Writing the condition as a negation also refuses a NaN,
                       // for which every comparison is false.
                       if (!(target >= 0 && target <= static_cast<double>(Epoch::kMaxUnix)))
                           throw CommandError("the clock would leave the range of Unix times the game keeps");
                       clock.Advance(seconds);
                       return ClockState();
                   }
                   throw CommandError("usage: clock | clock set UNIX [UTC_OFFSET] | clock advance SECONDS");
               });

    AddCommand("run", "run SECONDS [FPS]",
               "runs frames for SECONDS of real time at FPS frames per second (default 60; below 1 for "
               "long frames, as 0.1 for frames of 10 s); the wall clock moves along",
               [this](const Args& args) {
                   CommandArgs::Expect(args, 1, 2, "run SECONDS [FPS]");
                   const double seconds = CommandArgs::Number(args[0], "SECONDS", 0.0);
                   const double fps =
                       args.size() > 1
                           ? CommandArgs::Number(args[1], "FPS", kMinFramesPerSecond, kMaxFramesPerSecond)
                           : 60.0;
                   // Checked as a floating-point product, before the frame count becomes an
                   // integer. A run of 400,000 s at 60 frames per second would be 24,000,000
                   // frames and is refused; at 30 it is 12,000,000 and passes.
                   if (seconds * fps > static_cast<double>(kMaxFramesPerRun))
                       throw CommandError(
                           fmt::format("at most {} frames per run; lower SECONDS or FPS", kMaxFramesPerRun));
                   // Long frames would stretch or cut the run by up to half a frame: they must fit.
                   const double frameCount = seconds * fps;
                   // At 0.1 frames per second, 25 s is 2.5 frames and is refused, while 30 s is 3
                   // frames and passes. The tolerance of 1e-6 absorbs rounding in the product.
                   // Counts below half a frame are left to the next check, whose message fits them
                   // better.
                   if (fps < 1 && std::abs(frameCount - std::round(frameCount)) > 1e-6 && frameCount >= 0.5)
                       throw CommandError(
                           fmt::format("{} s at {} frames per second is {} frames; give a "
                                       "multiple of the frame's {} s",
                                       seconds, fps, frameCount, 1.0 / fps));
                   // Catches runs that would round to no frame at all, at any rate: 0.005 s at 60
                   // frames per second is 0.3 of a frame. Zero seconds is let through.
                   if (seconds > 0 && std::llround(seconds * fps) == 0)
                       throw CommandError(fmt::format(
                           "{} s at {} frames per second is not one whole frame (a frame lasts {} s)",
                           seconds, fps, 1.0 / fps));
                   // RunLines already holds commands back after a quit; this covers callers that
                   // use Execute directly.
                   if (quitRequested_) throw CommandError("the game has quit");
                   const int64_t frames = host_->Engine().Advance(seconds, fps);
                   return Json{{"frames", frames}};
               });

    AddCommand("pause", "pause | pause INDEX",
               "pauses the application, as when it goes to the background; with a slot index, pauses or "
               "resumes the building there (its window's pause button)",
               [this](const Args& args) {
                   CommandArgs::Expect(args, 0, 1, "pause | pause INDEX");
                   // The index is passed on as text, so PauseBuilding has to read and check it.
                   if (args.size() == 1) return PauseBuilding(args[0]);
                   host_->Engine().SetApplicationPaused(true);
                   return Json{{"paused", true}};
               });

    AddCommand("resume", "resume", "resumes the paused application", [this](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "resume");
        // Takes no slot index, because the form of pause that takes one works in both directions.
        host_->Engine().SetApplicationPaused(false);
        return Json{{"paused", false}};
    });

    AddCommand("quit", "quit", "quits the game the way the application quits", [this](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "quit");
        // The game quits but the console lives on: this answer is still written, and RunLines then
        // answers each later command as not run.
        QuitGame();
        return Json{{"quit", true}};
    });

    // Makes the functions of both grant and take, which differ only in the inventory call and the
    // messages. The inner function copies the flag, as it outlives this local one in the command
    // table.
    auto itemCommand = [this](bool grant) {
        return [this, grant](const Args& args) {
            CommandArgs::Expect(args, 2, 2, grant ? "grant ITEM AMOUNT" : "take ITEM AMOUNT");
            if (!App::Player) throw CommandError("there is no player");
            const uint64_t id = ResolveItem(args[0]);
            // The lower bound of 0 keeps a negative grant from working as a take, and the reverse.
            const double amount = CommandArgs::Number(args[1], "AMOUNT", 0.0);
            auto& inventory = App::Player->inventory;
            // Current() is not tested for null because ResolveItem above has already thrown if no
            // content is loaded.
            auto* config = MasterConfig::Current()->Find(id);
            const std::string name = config ? config->name : args[0];
            // Read before the change, so that a refused take can say how much there was.
            const double held = inventory.GetAmount(id);
            const bool result = grant ? inventory.AddItem(id, amount) : inventory.RemoveItem(id, amount);
            if (!result && grant)
                throw CommandError(fmt::format("cannot grant {} {}: the storage is full", amount, name));
            if (!result) throw CommandError(fmt::format("cannot take {} {}: {} held", amount, name, held));
            // Refusals have thrown by now, so result is true here. The amount is read again and is
            // the total now held, not the number asked for.
            return Json{{"result", result},
                        {"item", id},
                        {"name", config ? config->name : ""},
                        {"amount", inventory.GetAmount(id)}};
        };
    };
    AddCommand(
        "grant", "grant ITEM AMOUNT",
        "adds to the inventory (ITEM: id, content name, title, soft, hard, exp or research); refused while "
        "the storage is full for goods it holds",
        itemCommand(true));
    AddCommand("take", "take ITEM AMOUNT", "removes from the inventory; refused for more than is held",
               itemCommand(false));

    AddCommand(
        "state", "state [POINTER]",
        "the player record exactly as it is saved, or the part at a JSON pointer such as /inventory/items",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 1, "state [POINTER]");
            if (!App::Player) throw CommandError("there is no player");
            // A fresh serialization at each call, so the answer shows the state in memory and not
            // the last file written.
            Json state = SaveManager::Serialize(*App::Player);
            if (args.empty()) return Json{{"state", state}};
            try {
                const Json::json_pointer pointer(args[0]);
                // Tells two mistakes apart: a well-formed pointer to nothing is reported here,
                // while one that cannot be parsed, such as inventory/items without its leading
                // slash, throws in the line above and is caught below. The CommandError thrown
                // here is not a JSON exception and passes through that catch.
                if (!state.contains(pointer)) throw CommandError("nothing at '" + args[0] + "'");
                return Json{{"pointer", args[0]}, {"state", state.at(pointer)}};
            } catch (const nlohmann::json::exception& e) {
                throw CommandError("bad JSON pointer '" + args[0] + "': " + e.what());
            }
        });

    AddCommand("save", "save", "writes the save file now", [](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "save");
        if (!App::SaveManager) throw CommandError("there is no save manager");
        if (!App::SaveManager->Save()) throw CommandError("the game was not saved; see log");
        return Json{{"saved", true}, {"path", SaveManager::PATH().string()}};
    });

    AddCommand(
        "restart", "restart",
        "quits the way the application quits, then starts a new run from the data folder",
        [this](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "restart");
            Restart();
            // Reached only if the new run booted, since Restart throws otherwise. The player is
            // therefore the new run's, and the count is 0 if that run has no player yet.
            return Json{{"restarted", true}, {"sessionCount", App::Player ? App::Player->sessionCount : 0}};
        });

    AddCommand("config", "config ID|NAME", "a configuration (by id, content name or title) as JSON",
               [](const Args& args) {
                   CommandArgs::Expect(args, 1, 1, "config ID|NAME");
                   // No type is asked for, unlike in ResolveItem, so the lookup is not limited to
                   // items.
                   return Json{{"config", ConfigResolver().Resolve(args[0]).ToJson()}};
               });

    AddCommand("boot", "boot", "where the boot stands", [](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "boot");
        auto* panel = LoadingPanel::Current();
        // Whether this run saves at all: not when the save file could not be read.
        const auto* off = App::SaveManager ? &App::SaveManager->savingOff : nullptr;
        // The pointer leads to an optional text: *off asks whether a reason is set, and **off is
        // the reason itself.
        const Json saving =
            off && *off ? Json{{"saving", false}, {"save_problem", **off}} : Json{{"saving", true}};
        Json answer = panel ? Json{{"stage", LoadingPanel::StageName(panel->stage)},
                                   {"done", panel->IsDone()},
                                   {"waiting_for_player", panel->WaitsForPlayer()},
                                   {"consent_popup", panel->gdrpPopupVisible},
                                   {"bar", panel->slider},
                                   {"text", panel->txtLoading},
                                   {"version", panel->txtVersion}}
                            : Json{{"stage", "done"}, {"done", true}};
        // Merged in afterwards, so the saving fields appear both during the boot and once the
        // panel is gone.
        answer.update(saving);
        return answer;
    });

    AddCommand("consent", "consent accept|reject", "answers the data-processing consent popup of the boot",
               [this](const Args& args) {
                   CommandArgs::Expect(args, 1, 1, "consent accept|reject");
                   auto* panel = LoadingPanel::Current();
                   if (!panel || !panel->gdrpPopupVisible)
                       throw CommandError("the consent popup is not shown");
                   // A word that is neither choice throws before the boot is run on, so the popup
                   // stays up and the command can be given again.
                   if (args[0] == "accept")
                       panel->OnClickGDRPAccepted();
                   else if (args[0] == "reject")
                       panel->OnClickGDRPRejected();
                   else
                       throw CommandError("usage: consent accept|reject");
                   if (auto error = host_->RunBoot()) throw CommandError("the boot failed: " + *error);
                   // Looked up again because the boot may have run to its end in the meantime. No
                   // panel then reads as the stage "done", as in the boot command.
                   auto* after = LoadingPanel::Current();
                   return Json{{"consent", args[0] == "accept"},
                               {"stage", after ? LoadingPanel::StageName(after->stage) : "done"}};
               });

    AddCommand("level", "level", "the current island, its building slots and the price of the next slot",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "level");
                   if (!App::Player) throw CommandError("there is no player");
                   auto& levels = App::Player->levels;
                   const auto* current = levels.CurrentLevelTemplate();
                   // Without a current island the answer is a null level and not an error.
                   if (!current) return Json{{"level", nullptr}};
                   Json slots = Json::array();
                   std::vector<LevelSlotComponent*> components = LevelManager::SlotComponents();
                   // The list is sorted by slot index so the answer does not depend on the order
                   // in which the components are handed out.
                   std::sort(components.begin(), components.end(),
                             [](auto* a, auto* b) { return a->SlotIndex() < b->SlotIndex(); });
                   for (auto* slot : components) {
                       // A slot may have no record; its building is then given as 0.
                       auto* record = levels.GetLevelSlotData(slot->SlotIndex());
                       const auto position = slot->Position();
                       slots.push_back(Json{{"index", slot->SlotIndex()},
                                            {"name", slot->gameObject().Name()},
                                            {"biome", static_cast<int32_t>(slot->Biome())},
                                            {"position", {position.x, position.y}},
                                            {"bought", levels.IsSlotBought(slot->SlotIndex())},
                                            {"building", record ? record->buildingDataID : 0}});
                   }
                   const Price price = levels.GetSlotPrice();
                   auto* data = levels.CurrentLevelData();
                   return Json{{"level", current->id},
                               {"title", current->Title},
                               {"scene", levels.LoadedScene()},
                               {"slotBoughtCount", data ? data->slotBoughtCount : 0},
                               {"nextSlotPrice", {{"currency", price.currency.id}, {"amount", price.amount}}},
                               {"slots", slots}};
               });

    AddCommand("window", "window open|close|toggle ID|NAME", "opens, closes or toggles a window",
               [](const Args& args) {
                   CommandArgs::Expect(args, 2, 2, "window open|close|toggle ID|NAME");
                   auto* manager = WindowManager::Instance();
                   if (!manager) throw CommandError("there is no window manager");
                   auto* window = manager->Find(args[1]);
                   if (!window) throw CommandError("unknown window '" + args[1] + "'");
                   if (args[0] == "open") {
                       // Opening a window that is already open counts as success. Open is called
                       // only for a closed one, and the reason is worked out right after its
                       // failure, while the conditions that caused it still hold.
                       if (!manager->IsOpen(*window) && !manager->Open(*window))
                           throw CommandError(WhyNotOpened(*manager, *window));
                   } else if (args[0] == "close") {
                       manager->Close(*window);
                   } else if (args[0] == "toggle") {
                       manager->Toggle(window->id);
                   } else {
                       throw CommandError("usage: window open|close|toggle ID|NAME");
                   }
                   // The state is read after the action. Close and toggle raise no error of their
                   // own here, so "open" is where a caller sees whether they took effect.
                   return Json{{"window", std::string(WindowIDName(window->id))},
                               {"open", manager->IsOpen(*window)}};
               });

    AddCommand("windows", "windows", "the open windows in order, with their types, and panelCounter",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "windows");
                   auto* manager = WindowManager::Instance();
                   if (!manager) throw CommandError("there is no window manager");
                   return manager->Describe();
               });

    AddCommand("press", "press WINDOW BUTTON [ARGS]",
               "presses a named button of a window model; a window still opening gets frames to finish "
               "first (the answer's waitedFrames)",
               [this](const Args& args) { return Press(args); });

    AddCommand("lang", "lang [CODE]", "the language and the languages there are, or chooses one",
               [this](const Args& args) {
                   CommandArgs::Expect(args, 0, 1, "lang [CODE]");
                   if (args.size() == 1) {
                       // Checked first, so an unknown code changes nothing, whichever of the two
                       // ways below would be taken.
                       if (!Lang::FindTemplate(args[0]))
                           throw CommandError("unknown language '" + args[0] + "'");
                       auto* manager = WindowManager::Instance();
                       if (manager && manager->IsOpened(WindowID::LanguagePopup)) {
                           // The boot's first-start popup: answer it as the player would.
                           for (const std::string& button : {args[0], std::string("Close")}) {
                               // The popup names its language buttons by their codes. The code has
                               // to be pressed before Close, since the popup takes no choice once
                               // it is shut.
                               auto pressed = manager->Press("LanguagePopup", button);
                               if (!pressed.Ok()) throw CommandError(pressed.message);
                           }
                       } else {
                           // With no popup to do it, the language is set directly and also marked
                           // as the player's own choice.
                           Lang::SetLanguage(args[0]);
                           Lang::PlayerChoosedLanguageTrue();
                       }
                       // The boot may have been waiting for this choice, so it is run on before
                       // the answer is put together.
                       ContinueBoot();
                   }
                   // Both forms end here, so choosing a language answers with the same fields as
                   // asking, read after the change.
                   Json codes = Json::array();
                   for (const auto* language : Lang::GetAlltemplates())
                       codes.push_back(language->languageCode);
                   return Json{{"language", Lang::CurrentLangugageCode()},
                               {"languages", codes},
                               {"chosen", Lang::HasPlayerChoosedLanguage()}};
               });

    AddCommand("events", "events [N]",
               "the last N hub events raised (default 20), oldest first, with the object each is about",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 1, "events [N]");
                   return Json{{"events", DescribeEvents(CountArg(args, 0, 20))}};
               });

    AddCommand("log", "log [N]", "the last N log lines (default 20), oldest first, with their level",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 1, "log [N]");
                   Json list = Json::array();
                   for (const auto& line : engine::EngineLog::Last(CountArg(args, 0, 20)))
                       list.push_back(Json{{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
                   return Json{{"lines", list}};
               });
}

bool Console::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Tells an empty line from the end of the input. The text "a" without a newline is still
    // returned as a line, and only the next call gives false.
    bool any = false;
    // The character is kept as an int, so that a byte of value 255 is not mistaken for the end of
    // the input.
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        // The test is <= so that one byte over the limit is kept: a longer line arrives as 65,537
        // bytes, which the > test in ExecuteLine then refuses. Later bytes are read and dropped,
        // so the next call starts at a new line.
        if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(c));
    }
    return any;
}

std::optional<Console::Json> Console::Execute(const std::string& line) {
    // With nobody listening, the line need not be split a second time just to find out whether it
    // is a comment.
    if (!onCommand && !onAnswer) return ExecuteLine(line);
    std::string error;
    const auto words = line.size() > kMaxLineBytes ? std::nullopt : CommandArgs::Split(line, error);
    // A line that is too long or cannot be split still gets an error answer, so it counts as a
    // command and is announced.
    const bool command = !words || !IsComment(*words);
    // Sent before the run, so a restart is announced under the session it ends. CommandStart
    // refers to the caller's string, and a listener that keeps the line must copy it.
    if (command && onCommand) onCommand(CommandStart{line, restarts_, host_->Engine().Time().frameCount});
    auto answer = ExecuteLine(line);
    if (command && answer && onAnswer) onAnswer(*answer);
    return answer;
}

void Console::Finish() {
    // A game that never booted has nothing to quit.
    if (host_->Booted()) QuitGame();
}

std::optional<Console::Json> Console::ExecuteLine(const std::string& line) {
    if (line.size() > kMaxLineBytes)
        return Json{{"ok", false},
                    {"error", fmt::format("the line is longer than the {} bytes a command may have: {}",
                                          kMaxLineBytes, engine::JsonText::Clip(line, 40))}};
    std::string error;
    auto words = CommandArgs::Split(line, error);
    if (!words) return Json{{"ok", false}, {"error", error}};
    // Decided before the lookup and the boot check, so comments get no answer even when the game
    // did not start.
    if (IsComment(*words)) return std::nullopt;

    const std::string name = (*words)[0];
    Args args(words->begin() + 1, words->end());
    auto it = commands_.find(name);
    if (it == commands_.end())
        return Json{{"ok", false},
                    {"error", "unknown command '" + engine::JsonText::Clip(name, 40) + "'; try help"}};
    // Help needs only the command table, so it works without a running game. An unknown name has
    // been reported by now, whatever the state of the boot.
    if (!host_->Booted() && name != "help") return Json{{"ok", false}, {"error", "the game did not start"}};

    Json answer{{"ok", true}};
    try {
        // The result's fields are copied in after "ok", which therefore comes first in the answer.
        // A command must not return a field called "ok", as it would overwrite this one.
        Json result = it->second.run(args);
        for (auto& [key, value] : result.items()) answer[key] = value;
    } catch (const CommandError& e) {
        // Replaces the whole answer, so no field of a partial result is left beside the error.
        // What the command did to the game before it threw is not undone. The handler for
        // std::exception has to come last, as it would also catch CommandError.
        answer = Json{{"ok", false}, {"error", e.what()}};
    } catch (const ArgumentError& e) {
        answer = Json{{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        answer = Json{{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
    }
    // Objects destroyed by a command go now, as they would at the end of a frame.
    host_->Engine().FlushDestroyed();
    return answer;
}

int Console::RunLines(std::istream& in, std::ostream& out, bool quitAtEnd) {
    int failed = 0;
    std::string line;
    while (ReadLine(in, line)) {
        std::optional<Json> answer;
        if (!quitRequested_) {
            answer = Execute(line);
        } else {
            std::string error;
            const auto words = CommandArgs::Split(line, error);
            // After a quit, comments are still passed over in silence, while a line that cannot be
            // split is answered and counted as not run.
            if (words && IsComment(*words)) continue;
            answer = Json{{"ok", false}, {"error", "not run: the game quit before this command"}};
        }
        if (!answer) continue;
        // Counts refusals and commands not run alike, as both carry "ok": false.
        if (!(*answer)["ok"].get<bool>()) ++failed;
        // An indent of -1 keeps the object on one line, with line breaks inside strings escaped.
        // Bytes that are not valid UTF-8 are replaced, where the default handler would throw and
        // end the loop.
        out << answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushed after each answer, so a program driving the console through a pipe can read it
        // before sending its next command.
        out.flush();
    }
    if (quitAtEnd) Finish();
    return failed;
}

}  // namespace archipel
