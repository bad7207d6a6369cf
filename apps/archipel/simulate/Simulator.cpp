/*
 * Plays a bot through a simulated run and turns what happened into files and a printed summary.
 * Simulate hands a range of seeds to RunMonteCarlo or plays a single run with RunSimulation, and
 * its return value tells a clean end, an error and a stall apart. RunSimulation prepares a save
 * folder, boots a SimGame, then alternates the policy's looks with stretches of game time, taking
 * a Row through Sample as game minutes pass. StallWatch sees each sampled row and notes when the
 * bot stops getting on. The rows and the Catalogue read at the start then feed the timeline and
 * the plots, while milestones and last figures go into the events and the summary.
 */
#include "apps/archipel/simulate/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include <fmt/format.h>

#include "apps/archipel/simulate/Policy.h"
#include "apps/archipel/simulate/Svg.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "engine/DataFolder.h"

namespace archipel::sim {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

// Monday 2027-01-04 09:00 UTC: every run starts on the same morning, so seeds replay exactly.
constexpr double kStartUnix = 1'799'053'200.0;

// One row of the timeline: the island as it stands at a game minute.
struct Row {
    // Minutes since the start of the run. Within a run the rows go up in minutes and no minute
    // comes twice.
    int64_t minute = 0;
    // True for a row filled in for time the player was away: a copy of the last row before it, not
    // a fresh sample.
    bool away = false;
    // The income is left at 0 by Sample and set by the caller, who knows the row before; earned is
    // the total since the start of the run.
    double coins = 0, gems = 0, earned = 0, incomePerMinute = 0;
    int level = 1;
    double experience = 0;
    std::map<std::string, int> buildings;
    int buildingCount = 0;
    // Totals per item id since the start of the run, not amounts per minute.
    std::map<uint64_t, double> made, sold;
    double storageCount = 0, storageCapacity = 0;
    int64_t expeditions = 0;
    int research = 0;
    std::string questLine;
    std::string quests;
    int questsCompleted = 0;
    // Stays at -1 when the save holds no tutorial data.
    int tutorialStep = -1;
    bool tutorialDone = false;
    int arenaScenario = 0;
    int arenaFights = 0;
};

// The goods and building kinds the content has, for the timeline's columns.
struct Catalogue {
    // Item id and name, in the order the kinds first produce them; this order is also that of the
    // timeline's columns.
    std::vector<std::pair<uint64_t, std::string>> goods;
    std::vector<std::string> kinds;
    std::map<uint64_t, std::string> kindOfId;
};

// Finds the building kinds through the researches that unlock them, then the goods through what
// those kinds produce. The set gives the kinds in alphabetical order and without repeats, so the
// columns come out alike from run to run of the same content.
Catalogue ReadCatalogue(SimGame& game) {
    Catalogue catalogue;
    std::set<std::string> kinds;
    // Here value() returns a copy, which the loop keeps alive. A reference into the temporary
    // answer of Get could be gone before the first pass.
    for (auto research : game.Get("research").value("researches", Json::array()))
        if (research.contains("unlocks") && research["unlocks"].is_string())
            kinds.insert(research["unlocks"].get<std::string>());
    std::set<uint64_t> goods;
    for (const auto& kind : kinds) {
        Json config = game.Get("config " + kind).value("config", Json::object());
        if (config.empty()) continue;
        catalogue.kinds.push_back(kind);
        catalogue.kindOfId[config.value("id", uint64_t{0})] = kind;
        const uint64_t produced = config.value("producedItem", uint64_t{0});
        // A good made by two kinds gets one entry, because the second insert reports that the id
        // is already there.
        if (produced != 0 && goods.insert(produced).second) {
            Json item = game.Get(fmt::format("config {}", produced)).value("config", Json::object());
            catalogue.goods.emplace_back(produced, item.value("name", std::to_string(produced)));
        }
    }
    return catalogue;
}

// Reads one row from several console answers and the game's own tallies. It runs no frames itself,
// so the figures belong to the moment of the call.
Row Sample(SimGame& game, const Catalogue& catalogue, int64_t minute) {
    Row row;
    row.minute = minute;
    Json state = game.Get("state").value("state", Json::object());
    // The state is not const, so a missing member is added as null instead of failing. A null
    // contains no key, and held then gives 0.
    Json& items = state["inventory"]["items"];
    auto held = [&](uint64_t id) {
        const std::string key = std::to_string(id);
        return items.contains(key) ? Number(items[key]["amount"]) : 0.0;
    };
    row.coins = held(kCoins);
    row.gems = held(kGems);
    row.earned = game.CoinsEarned();
    // The save counts levels from 0, the rows from 1.
    row.level = state["playerExperience"].value("level", 0) + 1;
    row.experience = Number(state["playerExperience"]["currentExp"]);
    for (auto slot : state["levels"].value("levelSlotDatas", Json::array())) {
        const uint64_t kind = slot.value("buildingTemplateID", uint64_t{0});
        // A slot counts as built only when it has both a kind and building data.
        if (kind == 0 || slot.value("buildingDataID", uint64_t{0}) == 0) continue;
        auto it = catalogue.kindOfId.find(kind);
        // A kind the catalogue does not know is counted under its id as text. It is part of the
        // building total but gets no column of its own in the timeline.
        ++row.buildings[it == catalogue.kindOfId.end() ? std::to_string(kind) : it->second];
        ++row.buildingCount;
    }
    row.made = game.Made();
    row.sold = game.Sold();
    Json stack = game.Get("stack");
    row.storageCount = Number(stack["count"]);
    row.storageCapacity = Number(stack["capacity"]);
    row.expeditions = game.ExpeditionsCompleted();
    // Completed researches count when they have points, except unlocks whose thresholds are
    // exactly [1]. An unlock with thresholds [1, 5] would count, one with [1] would not.
    for (auto r : game.Get("research").value("researches", Json::array()))
        if (r.value("state", "") == "completed" && r.value("points", 0) > 0 &&
            !(r.value("kind", "") == "unlock" && r.value("thresholds", Json::array()) == Json::array({1})))
            ++row.research;
    Json quests = game.Get("quests");
    row.questLine = quests.value("currentLine", "");
    // The names are joined with a plus sign, as in a+b. StallWatch compares this text to see
    // whether the quests moved.
    for (auto q : quests.value("active", Json::array()))
        row.quests += (row.quests.empty() ? "" : "+") + q.value("name", "");
    row.questsCompleted = quests.value("completed", 0);
    const Json tutorials = state["tutorial"].value("datas", Json::object());
    for (const auto& [id, t] : tutorials.items()) {
        // With several tutorials in the save, the highest index is the one kept.
        row.tutorialStep = std::max(row.tutorialStep, t.value("index", 0));
        row.tutorialDone = t.value("isCompleted", false);
    }
    row.arenaScenario = state.value("battleScenarioIndex", 0);
    row.arenaFights = state.value("battleSquadFightCount", 0);
    return row;
}

// Quotes a text only when it holds a comma, a quote or a line break, and doubles the quotes
// inside, so that a name cannot split a row. The text a,b becomes "a,b", and 5" becomes "5""".
std::string CsvText(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Whole numbers are written without decimals and others with three: 12.0 gives 12 and 2.5 gives
// 2.500. The bound of 1e15 keeps llround well inside its range; larger values take the second
// form, as do NaN and infinity.
std::string CsvNumber(double value) {
    if (std::abs(value - std::round(value)) < 1e-9 && std::abs(value) < 1e15)
        return fmt::format("{}", std::llround(value));
    return fmt::format("{:.3f}", value);
}

// The header and the rows are written by separate code that has to keep the same order. A new
// column goes into both at the same place, or the figures after it slide under the wrong names.
void WriteTimeline(const fs::path& file, const std::vector<Row>& rows, const Catalogue& catalogue) {
    std::ofstream out(file);
    out << "minute,hours,away,coins,gems,coins_earned,income_per_minute,level,experience,buildings";
    for (const auto& kind : catalogue.kinds) out << ",buildings_" << kind;
    for (const auto& [id, name] : catalogue.goods) out << ",made_" << name << ",sold_" << name;
    out << ",storage_count,storage_capacity,storage_fill,expeditions,research_completed,quest_line,quests,"
           "quests_completed,tutorial_step,tutorial_done,arena_scenario,arena_fights\n";
    for (const auto& r : rows) {
        out << r.minute << ',' << fmt::format("{:.3f}", r.minute / 60.0) << ',' << (r.away ? 1 : 0) << ','
            << CsvNumber(r.coins) << ',' << CsvNumber(r.gems) << ',' << CsvNumber(r.earned) << ','
            << CsvNumber(r.incomePerMinute) << ',' << r.level << ',' << CsvNumber(r.experience) << ','
            << r.buildingCount;
        for (const auto& kind : catalogue.kinds) {
            // The row's map holds just the kinds that stand on the island, so a missing one is
            // written as 0 to keep the columns in line.
            auto it = r.buildings.find(kind);
            out << ',' << (it == r.buildings.end() ? 0 : it->second);
        }
        for (const auto& [id, name] : catalogue.goods) {
            auto made = r.made.find(id);
            auto sold = r.sold.find(id);
            out << ',' << CsvNumber(made == r.made.end() ? 0.0 : made->second) << ','
                << CsvNumber(sold == r.sold.end() ? 0.0 : sold->second);
        }
        // The fill is a share from the count and the capacity, 30 of 120 giving 0.250. A capacity
        // of 0 gives 0 instead of a division by zero.
        out << ',' << CsvNumber(r.storageCount) << ',' << CsvNumber(r.storageCapacity) << ','
            << fmt::format("{:.3f}", r.storageCapacity > 0 ? r.storageCount / r.storageCapacity : 0.0) << ','
            << r.expeditions << ',' << r.research << ',' << CsvText(r.questLine) << ',' << CsvText(r.quests)
            << ',' << r.questsCompleted << ',' << r.tutorialStep << ',' << (r.tutorialDone ? 1 : 0) << ','
            << r.arenaScenario << ',' << r.arenaFights << '\n';
    }
}

// Watches the run for the bot being stuck: nothing bought for a long while, a tutorial step that
// does not finish, quests that do not move.
class StallWatch {
public:
    // Keeps a reference to the options, so they have to outlive the watch.
    explicit StallWatch(const SimulateOptions& options) : options_(options) {}

    // Called once for each sampled row. Each kind of stall has a flag that stays up while the
    // stall lasts, so it is reported once, and comes down when things move again, so that a later
    // stall of that kind is reported anew.
    void Look(SimGame& game, const Policy& policy, const Row& row, std::vector<Stall>& stalls) {
        // Time away is taken off, or one long absence would look like a stall.
        const double played = game.Elapsed() - game.AwaySeconds();
        // A lambda, so the text is put together only when a stall is really reported.
        auto state = [&] {
            return fmt::format(
                "coins {}, gems {}, level {}, {} buildings, storage {}/{}, tutorial step {}, quests {} ({}); "
                "last bought: {}; waiting for: {}",
                NumberUtils::Format(row.coins), NumberUtils::Format(row.gems), row.level, row.buildingCount,
                NumberUtils::Format(row.storageCount), NumberUtils::Format(row.storageCapacity),
                row.tutorialDone ? std::string("done") : std::to_string(row.tutorialStep),
                row.quests.empty() ? std::string("none") : row.quests, row.questLine, policy.LastInvestment(),
                policy.Waiting().empty() ? std::string("-") : policy.Waiting());
        };
        // The duration is the one at the moment of the report, not the final one. With a limit of
        // 600 s and a look each minute, a stall that began at 0 is reported at 660 s with 660,
        // even if it then goes on for an hour.
        auto report = [&](const char* kind, double since, bool& open) {
            const double lasted = played - since;
            if (open) return;
            open = true;
            stalls.push_back(Stall{kind, game.Elapsed(), lasted, state()});
        };
        // Nothing bought.
        const double invested = policy.LastInvestmentAt();
        if (played - invested > options_.stallNoInvestment)
            report("no-investment", invested, noInvestment_);
        else
            noInvestment_ = false;
        // A tutorial step that does not finish.
        if (row.tutorialStep != tutorialStep_ || row.tutorialDone) {
            tutorialStep_ = row.tutorialStep;
            tutorialSince_ = played;
            tutorial_ = false;
        } else if (played - tutorialSince_ > options_.stallTutorialStep) {
            report("tutorial-step", tutorialSince_, tutorial_);
        }
        // Quests that do not move (none left is no stall).
        const std::string quests = row.quests + "#" + std::to_string(row.questsCompleted);
        if (quests != quests_ || row.quests.empty()) {
            quests_ = quests;
            questSince_ = played;
            quest_ = false;
        } else if (played - questSince_ > options_.stallQuest) {
            report("quest", questSince_, quest_);
        }
    }

private:
    const SimulateOptions& options_;
    bool noInvestment_ = false;
    // Sample gives -1 or more, so -2 differs from any first row and the wait starts at the first
    // look.
    int tutorialStep_ = -2;
    double tutorialSince_ = 0.0;
    bool tutorial_ = false;
    std::string quests_;
    double questSince_ = 0.0;
    bool quest_ = false;
};

// Draws on the error stream, which keeps the result on the output stream clear of it. The clock
// starts with the object even when the bar is off, because Wall is used for the run's summary as
// well.
class ProgressBar {
public:
    ProgressBar(bool on, double total) : on_(on), total_(total), start_(std::chrono::steady_clock::now()) {}
    void Show(double done, const std::string& what, bool force = false) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        // At most five drawings a second, since the loop may come here far more often. The last
        // call forces its way past this, so that the bar ends on the final state.
        if (!force && now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        const double wall = std::chrono::duration<double>(now - start_).count();
        // Clamped because the game may end up to a frame past the total, and a share above 1 would
        // make the count of dots below negative.
        const double share = total_ > 0 ? std::clamp(done / total_, 0.0, 1.0) : 1.0;
        const int width = 30;
        const int filled = static_cast<int>(share * width);
        // The carriage return draws over the line before, and the spaces at the end cover what a
        // slightly longer one left.
        std::cerr << fmt::format("\r[{}{}] {:3.0f}%  game {} / {}  wall {}  x{}  {}   ",
                                 std::string(filled, '#'), std::string(width - filled, '.'), share * 100,
                                 GameTime(done), GameTime(total_),
                                 IntExtensions::Time(std::round(wall * 10) / 10, false),
                                 NumberUtils::Format(wall > 0 ? std::round(done / wall) : 0.0), what)
                  << std::flush;
    }
    void End() {
        if (on_) std::cerr << '\n';
    }
    double Wall() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    bool on_;
    double total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_{};
};

// The plots have hours on their axis, so a milestone at 5400 s lands at 1.5.
std::vector<Marker> MarkersOf(const std::vector<Milestone>& milestones) {
    std::vector<Marker> markers;
    for (const auto& m : milestones) markers.push_back(Marker{m.at / 3600.0, m.name + "  " + GameTime(m.at)});
    return markers;
}

// Turns the rows into one point per row and series, with the hours of play as the horizontal axis,
// and hands the panels to DrawReport.
void WriteReport(const fs::path& file, const std::vector<Row>& rows, const Catalogue& catalogue,
                 const std::vector<Milestone>& milestones, const std::string& subtitle, double hours) {
    Series coins{"coins", "#d4a017", {}}, income{"coins / min", "#2e8b57", {}};
    Series gems{"gems", "#8a2be2", {}};
    Series level{"player level", "#1f77b4", {}};
    Series total{"all buildings", "#444", {}};
    const char* palette[] = {"#e6550d", "#31a354", "#3182bd", "#756bb1",
                             "#636363", "#de2d26", "#fdae6b", "#9ecae1"};
    // Kept in step with catalogue.kinds: the series at an index belongs to the kind at that index.
    // The colours start over after the eighth.
    std::vector<Series> kinds;
    for (size_t i = 0; i < catalogue.kinds.size(); ++i)
        kinds.push_back(Series{catalogue.kinds[i], palette[i % 8], {}});
    // Income comes in bursts (a sale, a reward): the plot shows the average of the last ten minutes.
    double window = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const double h = r.minute / 60.0;
        window += r.incomePerMinute;
        // A running sum: the row that falls out of the ten is taken off, so at index 12 it covers
        // rows 3 to 12. The first rows have fewer behind them and are divided by their own number
        // below.
        if (i >= 10) window -= rows[i - 10].incomePerMinute;
        coins.points.emplace_back(h, r.coins);
        income.points.emplace_back(h, window / static_cast<double>(std::min<size_t>(i + 1, 10)));
        gems.points.emplace_back(h, r.gems);
        level.points.emplace_back(h, r.level);
        total.points.emplace_back(h, r.buildingCount);
        // This i counts kinds and hides the row index of the outer loop. A kind that is absent
        // still gets a point at 0, so its line spans the whole run.
        for (size_t i = 0; i < catalogue.kinds.size(); ++i) {
            auto it = r.buildings.find(catalogue.kinds[i]);
            kinds[i].points.emplace_back(h, it == r.buildings.end() ? 0 : it->second);
        }
    }
    // Kinds never built are left out of the plot. The colours were given out before, so the others
    // keep theirs.
    std::vector<Series> buildings{total};
    for (auto& k : kinds)
        if (std::any_of(k.points.begin(), k.points.end(), [](auto& p) { return p.second > 0; }))
            buildings.push_back(k);
    const std::vector<Panel> panels = {
        {"Coins held", {coins}, {}},
        {"Income: coins earned per minute (average of ten minutes)", {income}, {}},
        {"Player level", {level}, {}},
        {"Buildings", buildings, {}},
    };
    std::ofstream(file) << DrawReport("Archipel: a simulated player", subtitle, panels, MarkersOf(milestones),
                                      hours);
}

// The save of --data-dir, copied into the run's own folder: the simulation never writes into it.
std::optional<std::string> PrepareData(const SimulateOptions& options, const fs::path& data,
                                       double& startUnix) {
    std::error_code ec;
    // The folder is emptied first, or the game would carry on from the save of an earlier run with
    // the same output folder. Whatever lies in it is lost.
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    if (ec) return "cannot create " + data.string() + ": " + ec.message();
    startUnix = kStartUnix;
    if (!options.dataDir) return std::nullopt;
    if (!fs::is_directory(*options.dataDir)) return "no save folder at " + options.dataDir->string();
    for (const auto& entry : fs::directory_iterator(*options.dataDir)) {
        // Only the files directly in the folder are copied, not its subfolders.
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return "cannot copy " + entry.path().string() + ": " + ec.message();
    }
    // The run starts after the save's last moment of play, as a player coming back would.
    std::ifstream save(data / "sv2.data");
    if (save) {
        // Parsing without exceptions: a broken save gives a value that is no object, and the run
        // keeps the standard start.
        const auto json = nlohmann::json::parse(save, nullptr, false);
        if (json.is_object() && json.contains("offlineIncome")) {
            const double last =
                Number(json["offlineIncome"].value("lastTimeOnlineTimestamp", nlohmann::json()));
            // The later of the two moments wins. A save last played 1000 s after the standard
            // start begins at 1060 s after it, while one from before that start begins at the
            // standard moment.
            startUnix = std::max(startUnix, last + 60.0);
        }
    }
    return std::nullopt;
}

}  // namespace

// Under an hour the seconds are shown. From an hour on the time is cut to the whole minute, 3725
// becoming 3720, and the last four characters are dropped, which depends on the form of the text
// IntExtensions::Time gives. Negative times count as 0.
std::string GameTime(double seconds) {
    const int64_t whole = std::llround(std::max(0.0, seconds));
    if (whole < 3600) return IntExtensions::Time(whole, true);
    return IntExtensions::Time(whole - whole % 60, true)
        .substr(0, IntExtensions::Time(whole - whole % 60, true).size() - 4);
}

// Returns an error text, or nothing when the run was played and its files written. The policy, the
// frame rate and the hours are checked before any folder is touched, so a mistyped option costs no
// earlier result.
std::optional<std::string> RunSimulation(const SimulateOptions& options, SimulationResult& result) {
    auto policy = MakePolicy(options.policy);
    if (!policy) return "unknown policy '" + options.policy + "'";
    // Written as a negated range so that NaN is refused too, as in the check of the hours below.
    if (!(options.fps >= 1 && options.fps <= 1000)) return "--fps must lie between 1 and 1000";
    if (!(options.hours > 0 && options.hours <= 24 * 365)) return "--hours must lie between 0 and a year";
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (ec) return "cannot create " + options.out.string() + ": " + ec.message();
    const fs::path data = options.out / "data";
    double startUnix = kStartUnix;
    if (auto error = PrepareData(options, data, startUnix)) return error;

    HostOptions host;
    host.dataFolder = data;
    host.contentFolder = options.content ? *options.content : engine::DefaultContentFolder();
    host.remoteFile = options.remote;
    host.seed = options.seed;
    host.startUnix = startUnix;
    // A fixed offset keeps the time zone of the machine out of the run, which should replay alike
    // anywhere.
    host.utcOffset = 0;
    host.tutorials = true;
    SimGame game(host, options.fps);
    if (auto error = game.Boot()) return "the game cannot start: " + *error;
    policy->Begin(game);
    // The boot has to be finished by the time Begin returns, because the catalogue and the first
    // row are read right after.
    if (!game.Get("boot").value("done", false)) return "the boot did not finish: " + game.Get("boot").dump();

    const Catalogue catalogue = ReadCatalogue(game);
    const double total = options.hours * 3600.0;
    // Set before the loop, so that time away asked for by a look is cut at the end of the run.
    game.SetEnd(total);
    ProgressBar bar(options.progress, total);
    StallWatch watch(options);
    std::vector<Row> rows;
    int startFights = 0, startScenario = 0;
    // Takes the row of a minute, completes it with what needs earlier rows, and appends it last,
    // because the income is measured against rows.back(). After time away the whole gain falls
    // into the first real row: 500 earned before and 800 after give 300.
    auto sample = [&](int64_t minute) {
        Row row = Sample(game, catalogue, minute);
        row.incomePerMinute = rows.empty() ? 0.0 : row.earned - rows.back().earned;
        // A save played on keeps the battles it had: only what this run fights counts.
        if (rows.empty()) {
            startFights = row.arenaFights + row.arenaScenario;
            startScenario = row.arenaScenario;
        }
        // Checked at each row without harm, since Mark ignores a name it already has.
        if (row.arenaFights + row.arenaScenario > startFights) game.Mark("arena reached");
        if (row.arenaScenario > startScenario) game.Mark("first arena win");
        watch.Look(game, *policy, row, result.stalls);
        rows.push_back(row);
    };
    // The starting state gets a row of its own. It also means that rows is never empty afterwards,
    // which the final figures rely on.
    sample(0);
    auto progressAt = std::chrono::steady_clock::now();
    // The bot looks at the game at the moments it asks for, and each game minute gets its row in
    // between; both on the run's schedule, so they fall at the same game times at any frame rate.
    double nextLook = 0.0;
    while (game.Now() < total && !game.TheConsole().QuitRequested()) {
        if (game.Now() >= nextLook) {
            const double before = game.Elapsed();
            const double wait = policy->Act(game);
            // At least one frame passes between looks. A wait of 0 would leave Advance nothing to
            // do, and the loop would stay at the same moment.
            nextLook = game.Now() + std::max(wait, 1.0 / options.fps);
            // Time away (the idle player): the rows of those minutes show the island as it was left.
            const double afterAct = game.Elapsed();
            // A look that took more than a minute of clock time is treated as time away. Going
            // from 600 s to 2400 s with the last row at minute 10, minutes 11 to 39 get copies.
            // The comparison is strict, so minute 40 is not filled with old figures.
            if (afterAct - before > 60.0 && !rows.empty()) {
                // A copy, not a reference, because push_back may move the rows.
                Row left = rows.back();
                left.away = true;
                left.incomePerMinute = 0;
                for (int64_t m = rows.back().minute + 1; m * 60.0 < afterAct && m * 60.0 <= total; ++m) {
                    left.minute = m;
                    rows.push_back(left);
                }
            }
        }
        // The small term absorbs rounding: at 119.99999999 s the minute counts as 2, and the next
        // one is at 180 s. Without it the loop would advance by next to nothing to reach 120.
        const double nextMinute = (std::floor(game.Now() / 60.0 + 1e-9) + 1.0) * 60.0;
        // Stops at whichever comes first: the next look, the next full minute or the end.
        game.Advance(std::min({nextLook, nextMinute, total}) - game.Now());
        const int64_t minute = static_cast<int64_t>(std::floor(game.Now() / 60.0 + 1e-9));
        // A minute gets its row only once, though several looks may fall into it. When a look is
        // due at the same moment, the row comes first and shows the island before the bot acts.
        if (minute > (rows.empty() ? -1 : rows.back().minute) && minute * 60.0 <= total + 1e-6)
            sample(minute);
        bar.Show(game.Elapsed(), policy->Waiting().substr(0, 40));
        if (options.progressFile &&
            std::chrono::steady_clock::now() - progressAt > std::chrono::milliseconds(300)) {
            progressAt = std::chrono::steady_clock::now();
            // The file is opened anew each time, so it holds just the latest game time and not a
            // growing list.
            std::ofstream(*options.progressFile) << game.Elapsed() << '\n';
        }
        // The test for an empty list is needed, because all_of is true for one and would end the
        // run on its first pass.
        if (!options.stopWhen.empty() && std::all_of(options.stopWhen.begin(), options.stopWhen.end(),
                                                     [&](auto& m) { return game.Marked(m); })) {
            result.stoppedEarly = true;
            break;
        }
    }
    bar.Show(game.Elapsed(), "done", true);
    bar.End();
    // The game quits the way the application does (a save, the device's preferences written).
    game.Do("quit");
    result.milestones = game.Milestones();
    // Elapsed may lie up to a frame past the schedule, and the smaller of the two leaves that out.
    result.gameSeconds = std::min(game.Elapsed(), game.Now());
    result.wallSeconds = bar.Wall();

    // Refers into rows, so nothing may be appended from here on. The last row can be up to a
    // minute older than the end of the run, for instance after an early stop, while the coins
    // earned and the sale income are read from the game directly.
    const Row& last = rows.back();
    OJson final{{"coins", last.coins},
                {"gems", last.gems},
                {"level", last.level},
                {"experience", last.experience},
                {"buildings", last.buildingCount},
                {"coinsEarned", game.CoinsEarned()},
                {"saleIncome", game.SaleIncome()},
                {"expeditions", last.expeditions},
                {"researchCompleted", last.research},
                {"questsCompleted", last.questsCompleted},
                {"questLine", last.questLine},
                {"tutorialStep", last.tutorialStep},
                {"tutorialDone", last.tutorialDone},
                {"arenaScenario", last.arenaScenario},
                {"arenaFights", last.arenaFights}};
    OJson byKind = OJson::object();
    for (const auto& [kind, n] : last.buildings) byKind[kind] = n;
    final["buildingsByKind"] = byKind;
    OJson goods = OJson::object();
    // Goes through the catalogue, not the tallies, so that a good never made or sold is listed
    // too, with zeros.
    for (const auto& [id, name] : catalogue.goods) {
        auto made = last.made.find(id);
        auto sold = last.sold.find(id);
        goods[name] = OJson{{"made", made == last.made.end() ? 0.0 : made->second},
                            {"sold", sold == last.sold.end() ? 0.0 : sold->second}};
    }
    final["goods"] = goods;
    result.final = final;

    WriteTimeline(options.out / "timeline.csv", rows, catalogue);
    {
        std::ofstream events(options.out / "events.csv");
        events << "seconds,game_time,milestone\n";
        for (const auto& m : result.milestones)
            events << fmt::format("{:.1f}", m.at) << ',' << CsvText(GameTime(m.at)) << ',' << CsvText(m.name)
                   << '\n';
    }
    OJson milestones = OJson::object();
    // Names serve as keys here. Mark takes each name once, so no entry replaces another.
    for (const auto& m : result.milestones) milestones[m.name] = m.at;
    OJson stalls = OJson::array();
    for (const auto& s : result.stalls)
        stalls.push_back(OJson{{"kind", s.kind},
                               {"at", s.at},
                               {"gameTime", GameTime(s.at)},
                               {"lasted", s.lasted},
                               {"state", s.state}});
    OJson summary{{"policy", options.policy},
                  {"seed", options.seed},
                  {"fps", options.fps},
                  {"hours", options.hours},
                  {"gameSeconds", result.gameSeconds},
                  {"awaySeconds", game.AwaySeconds()},
                  {"stoppedEarly", result.stoppedEarly},
                  {"wallSeconds", result.wallSeconds},
                  {"speedUp", result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0.0},
                  {"frames", game.Frames()},
                  {"commands", game.Commands()},
                  {"refusedCommands", game.Refusals()},
                  {"milestones", milestones},
                  {"final", final},
                  {"stalls", stalls}};
    std::ofstream(options.out / "summary.json") << summary.dump(2) << '\n';
    WriteReport(
        options.out / "report.svg", rows, catalogue, result.milestones,
        fmt::format("policy {}, seed {}, {} frames a second; coins {}, level {}, {} buildings after {}",
                    options.policy, options.seed, options.fps, NumberUtils::Format(last.coins), last.level,
                    last.buildingCount, GameTime(result.gameSeconds)),
        result.gameSeconds / 3600.0);
    // Written past the limit on how often the loop writes, so that the file ends on the final
    // time.
    if (options.progressFile) std::ofstream(*options.progressFile) << game.Elapsed() << '\n';
    return std::nullopt;
}

namespace {

// Takes two shapes: with spread each value is an object with median, min, max and runs over
// several seeds, otherwise a plain number of seconds.
void PrintMilestones(std::ostream& out, const OJson& milestones, bool spread) {
    out << "Milestones (game time):\n";
    if (milestones.empty()) out << "  none\n";
    for (const auto& [name, value] : milestones.items()) {
        if (spread)
            out << fmt::format("  {:<32} median {:>11}   min {:>11}   max {:>11}   ({} runs)\n", name,
                               GameTime(value["median"]), GameTime(value["min"]), GameTime(value["max"]),
                               value["runs"].get<int>());
        else
            out << fmt::format("  {:<32} {:>11}\n", name, GameTime(value.get<double>()));
    }
}

void PrintStalls(std::ostream& out, const OJson& stalls) {
    out << "Stalls: " << (stalls.empty() ? "none" : std::to_string(stalls.size())) << '\n';
    // The seed is printed when the entry carries one; the list of a single run is built without
    // it.
    for (auto s : stalls)
        out << fmt::format("  {}{} at {} (for {}): {}\n",
                           s.contains("seed") ? fmt::format("seed {}: ", s["seed"].get<uint64_t>()) : "",
                           s.value("kind", ""), GameTime(s.value("at", 0.0)),
                           GameTime(s.value("lasted", 0.0)), s.value("state", ""));
}

}  // namespace

// Returns 0 for a run without stalls, 3 when there were stalls and 2 for an error, so that a
// script can tell them apart.
int Simulate(const SimulateOptions& options, std::ostream& out) {
    if (options.seeds) {
        OJson summary;
        if (auto error = RunMonteCarlo(options, summary)) {
            std::cerr << "archipel simulate: " << *error << '\n';
            return 2;
        }
        out << fmt::format(
            "Simulated {} seeds ({}..{}) of {} with policy {} at {} frames a second in {} wall time "
            "({} at once): x{} real time\n",
            summary["runs"].size(), summary["seeds"][0].get<uint64_t>(), summary["seeds"][1].get<uint64_t>(),
            GameTime(options.hours * 3600), options.policy, options.fps,
            GameTime(summary["wallSeconds"].get<double>()), summary["jobs"].get<size_t>(),
            NumberUtils::Format(std::round(summary["speedUp"].get<double>())));
        PrintMilestones(out, summary["milestones"], true);
        out << "Final figures (min / median / max):\n";
        for (const auto& [name, s] : summary["final"].items())
            if (s.value("runs", 0) > 0)
                out << fmt::format("  {:<20} {:>9} {:>9} {:>9}\n", name, NumberUtils::Format(s["min"]),
                                   NumberUtils::Format(s["median"]), NumberUtils::Format(s["max"]));
        PrintStalls(out, summary["stalls"]);
        out << "Written: " << (options.out / "summary.json").string() << ", "
            << (options.out / "events.csv").string() << ", " << (options.out / "report.svg").string()
            << " and one folder per seed\n";
        // Comes after the printing, so the results of the seeds that worked are still shown.
        // Failed runs outrank stalls: with both, the return value is 2.
        if (summary["failedRuns"].get<int>() > 0) {
            std::cerr << "archipel simulate: " << summary["failedRuns"].get<int>() << " runs failed\n";
            return 2;
        }
        return summary["stalls"].empty() ? 0 : 3;
    }
    SimulationResult result;
    if (auto error = RunSimulation(options, result)) {
        std::cerr << "archipel simulate: " << *error << '\n';
        return 2;
    }
    const OJson& f = result.final;
    out << fmt::format(
        "Simulated {} of play with policy {}, seed {}, at {} frames a second in {} wall time: x{} real "
        "time{}\n",
        GameTime(result.gameSeconds), options.policy, options.seed, options.fps,
        IntExtensions::Time(std::round(result.wallSeconds * 10) / 10, false),
        NumberUtils::Format(
            std::round(result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0.0)),
        result.stoppedEarly ? " (stopped: every --stop-when milestone reached)" : "");
    // Brought into the same form as in the summary, so that one function prints both kinds of run.
    OJson milestones = OJson::object();
    for (const auto& m : result.milestones) milestones[m.name] = m.at;
    PrintMilestones(out, milestones, false);
    out << "Final figures:\n";
    out << fmt::format("  coins {}, gems {}, player level {}, {} buildings\n",
                       NumberUtils::Format(f["coins"]), NumberUtils::Format(f["gems"]), f["level"].get<int>(),
                       f["buildings"].get<int>());
    std::string kinds;
    for (const auto& [kind, n] : f["buildingsByKind"].items())
        kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", n.get<int>(), kind);
    out << "  buildings: " << (kinds.empty() ? "none" : kinds) << '\n';
    out << fmt::format("  coins earned {}, of which sales {}\n", NumberUtils::Format(f["coinsEarned"]),
                       NumberUtils::Format(f["saleIncome"]));
    // Goods neither made nor sold are in the figures with zeros and are skipped here.
    for (const auto& [good, g] : f["goods"].items())
        if (g["made"].get<double>() > 0 || g["sold"].get<double>() > 0)
            out << fmt::format("  {:<12} made {:>8}  sold {:>8}\n", good, NumberUtils::Format(g["made"]),
                               NumberUtils::Format(g["sold"]));
    // The scenario index starts at 0 and is shown from 1, so a player who has won nothing yet
    // stands at battle 1.
    out << fmt::format(
        "  expeditions {}, research completed {}, quests completed {} (line {}), tutorial {}, arena battle "
        "{}\n",
        f["expeditions"].get<int64_t>(), f["researchCompleted"].get<int>(), f["questsCompleted"].get<int>(),
        f["questLine"].get<std::string>().empty() ? std::string("-") : f["questLine"].get<std::string>(),
        f["tutorialDone"].get<bool>() ? std::string("done")
                                      : "at step " + std::to_string(f["tutorialStep"].get<int>()),
        f["arenaScenario"].get<int>() + 1);
    OJson stalls = OJson::array();
    for (const auto& s : result.stalls)
        stalls.push_back(OJson{{"kind", s.kind}, {"at", s.at}, {"lasted", s.lasted}, {"state", s.state}});
    PrintStalls(out, stalls);
    out << "Written: " << (options.out / "timeline.csv").string()
        << ", events.csv, summary.json, report.svg\n";
    // Stalls change the return value only; the files are written and the figures printed all the
    // same.
    return result.stalls.empty() ? 0 : 3;
}

}  // namespace archipel::sim
