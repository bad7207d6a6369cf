/*
 * Plays the island by reading JSON answers and sending console commands, one round for each Act. A
 * running tutorial step comes first; once it has stood still too long, or no tutorial runs, the
 * round goes on to lands, sales, voyages, research, army and investments, several of them on their
 * own timers. The building kinds read at the start drive what is built, sold and upgraded.
 * PayLands leaves in keep_ the goods that Sell holds back, and SellWhenFull counts the full looks
 * that UpgradeStorage acts on. Times are compared with the away seconds taken off.
 */
#include "apps/archipel/simulate/SensiblePolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace archipel::sim {

namespace {

// A round trip between a plot and the storage, in world units each way (about 12 s at speed 8).
constexpr double kWalk = 48.0;
// A tutorial step that has not moved for this long gets the player looking around the rest of
// the game too (as a player would when the pointer asks for something not yet at hand).
constexpr double kTutorialPatience = 180.0;

// Units a building delivers a second with these figures: what it makes, what its workers can
// carry away, and how often it sends one.
double Throughput(double perCycle, double cycle, double workers, double speed, double sentRate) {
    // A cycle of zero or less counts as making nothing, which also avoids the division.
    const double made = cycle > 0 ? perCycle / cycle : 0.0;
    // Each worker is taken to carry one unit a round trip of 96 world units. Two workers at speed
    // 8 carry 2 * 8 / 96, about 0.17 units a second.
    const double carried = speed > 0 ? workers * speed / (2.0 * kWalk) : 0.0;
    // The sent rate is the seconds between two departures, so 4 means 0.25 a second. Zero or less
    // sets no limit of its own: falling back to what is made leaves the minimum unchanged.
    const double sent = sentRate > 0 ? 1.0 / sentRate : made;
    // The slowest of the three stages decides. With 2 made, 0.17 carried and 0.25 sent a second
    // the result is 0.17, and only more or faster workers would raise it.
    return std::min({made, carried, sent});
}

}  // namespace

// The first-start questions are answered before the content is read.
void SensiblePolicy::Begin(SimGame& game) {
    Policy::Begin(game);
    LearnContent(game);
}

void SensiblePolicy::LearnContent(SimGame& game) {
    // Play calls this as well, so the content is still learned when Begin was not run; the flag
    // makes each later call cost nothing.
    if (learned_) return;
    learned_ = true;
    // Every building kind a research unlocks, with what it costs and makes.
    std::set<std::string> names;
    for (auto research : game.Get("research").value("researches", Json::array()))
        if (research.value("kind", "") == "unlock" && research.contains("unlocks") &&
            research["unlocks"].is_string())
            names.insert(research["unlocks"].get<std::string>());
    // The set has removed duplicates, so a kind named by two researches is asked for once. A kind
    // that no research unlocks never gets into kinds_, and the methods that look buildings up
    // there pass over it.
    for (const auto& name : names) {
        Json config = game.Get("config " + name).value("config", Json::object());
        // A name without a config gets no entry, so code using kinds_ can count on an entry having
        // come from a real answer.
        if (config.empty()) continue;
        Kind kind;
        kind.name = name;
        kind.id = config.value("id", uint64_t{0});
        kind.biome = config.value("biome", 0);
        kind.barrack = config.value("isBarrack", false);
        kind.produced = config.value("producedItem", uint64_t{0});
        for (const auto& input : config["requiredItems"].value("items", Json::array()))
            kind.inputs.push_back(input.value("itemID", uint64_t{0}));
        auto prices = config.value("buyPrices", Json::array());
        if (!prices.empty()) kind.firstPrice = Number(prices[0]["amount"]);
        // These are the definitions of the figures, not current values: Invest takes from them how
        // much a level changes a figure and in which direction. Current values come with each
        // building's own answer.
        for (const char* figure : {"ProductionPerCycle", "ProductionTime", "Capacity", "WorkerCount",
                                   "WorkerSpeed", "WorkerSentRate"})
            kind.figures[figure] = config.value(figure, Json::object());
        kinds_[name] = std::move(kind);
    }
}

double SensiblePolicy::Coins(SimGame& game) {
    return Held(game, kCoins);
}

double SensiblePolicy::Held(SimGame& game, uint64_t item) {
    Json answer = game.Get(fmt::format("state /inventory/items/{}/amount", item));
    return Number(answer.value("state", Json()));
}

double SensiblePolicy::ItemValue(SimGame& game, uint64_t item) {
    // The value is asked for once per good and then served from values_, so a value that changed
    // during the run would not be noticed. Invest asks for it for each building on each call.
    auto it = values_.find(item);
    if (it != values_.end()) return it->second;
    Json config = game.Get(fmt::format("config {}", item)).value("config", Json::object());
    const double value = Number(config.value("valueInSoftCurrency", Json()), 1.0);
    values_[item] = value;
    return value;
}

std::string SensiblePolicy::ChestOfType(SimGame& game, int type) {
    // Type 0 is a worker chest and any other number a manager chest. The first match is returned,
    // and an empty name tells the caller there is none.
    const char* wanted = type == 0 ? "Worker" : "Manager";
    for (auto chest : game.Get("chests").value("chests", Json::array()))
        if (chest.value("type", "") == wanted) return chest.value("name", "");
    return "";
}

bool SensiblePolicy::LandsPaid(SimGame& game) {
    // Only lands the player's level already allows can hold the answer back. A locked land that
    // needs level 10 is ignored at level 7, since nothing can be paid on it yet.
    for (auto land : game.Get("lands").value("lands", Json::array()))
        if (!land.value("unlocked", false) &&
            land.value("playerLevel", 0) >= land.value("requiredPlayerLevel", 0))
            return false;
    return true;
}

bool SensiblePolicy::SlotAvailable(SimGame& game, int slot) {
    // A plot already bought counts as available too, so a tutorial step that points at it goes
    // straight on to building. An index not in the list gives false.
    for (auto s : game.Get("slots").value("slots", Json::array()))
        if (s.value("index", -1) == slot) return s.value("available", false) || s.value("bought", false);
    return false;
}

void SensiblePolicy::ReadDialog(SimGame& game) {
    // The eight rounds cover both waiting and clicking. A dialog that takes three rounds of half a
    // second to appear leaves five clicks; whatever remains open is read at the next look. The
    // bound also keeps a dialog that never closes from holding up the run.
    for (int i = 0; i < 8; ++i) {
        Json dialog = game.Get("tutorial").value("dialog", Json::object());
        if (!dialog.value("open", false)) return;
        if (!dialog.value("shown", false)) {
            game.Advance(0.5);
            continue;
        }
        game.Do("tutorial click");
    }
}

double SensiblePolicy::Act(SimGame& game) {
    return Play(game);
}

double SensiblePolicy::Play(SimGame& game) {
    LearnContent(game);
    // This matches the clock of Policy::Invested and of the next-look fields, so hours spent away
    // do not make the timers fall due.
    const double now = game.Now() - game.AwaySeconds();
    // Each concern gets a look at its own pace: a person does not open every window every second.
    auto due = [now](double& next, double period) {
        // The next time is set from now and not from the missed time, so after a long gap a
        // concern gets one look instead of a burst of them.
        if (now < next) return false;
        next = now + period;
        return true;
    };
    if (due(nextPopupLook_, 10.0) || now - lastLeft_ < 1.0) AnswerPopups(game);
    TapExtras(game);
    Json tutorial = game.Get("tutorial");
    // This has to run before the tests below: it refreshes tutorialStepSince_ and
    // tutorialWantsCoins_, which they read.
    const bool inTutorial = FollowTutorial(game, tutorial);
    // Within the first three minutes of a step the round ends here, so lands, ships, research and
    // army wait unless the step itself deals with them.
    if (inTutorial && now - tutorialStepSince_ < kTutorialPatience) {
        SellWhenFull(game);
        // Waiting for coins the tutorial asks for: an upgrade that pays for itself in two minutes
        // brings them sooner.
        if (tutorialWantsCoins_ && tutorialStep_ > 11) Invest(game, true);
        if (due(nextClaimLook_, 10.0)) Claim(game);
        return 2.0;
    }
    // Claiming comes before the ships on purpose: when a voyage was claimed it sets nextShipLook_
    // to zero, and the ships then sail again in this same round.
    if (due(nextClaimLook_, 10.0)) Claim(game);
    // Paying lands also rebuilds keep_, so the sale that follows already spares the goods the
    // lands still need.
    if (due(nextLandLook_, 30.0)) PayLands(game);
    SellWhenFull(game);
    if (now >= nextShipLook_) SendShips(game);
    if (now >= nextResearchLook_) Research(game);
    // While the tutorial asks for something to buy, the coins are kept for it.
    // Long on a step that waits for coins: a plot of ours left empty gets a building that earns them.
    if (inTutorial && tutorialWantsCoins_) Invest(game, true, true);
    // Both conditions are needed: tutorialWantsCoins_ keeps its last value after the tutorial has
    // ended, so alone it could block investments for good.
    if (!(inTutorial && tutorialWantsCoins_)) {
        UpgradeStorage(game);
        // The army first: once the island makes a steady income a plot is kept for a barrack.
        if (due(nextArmyLook_, 30.0)) Army(game);
        Invest(game);
    }
    return inTutorial ? 2.0 : 5.0;
}

void SensiblePolicy::AnswerPopups(SimGame& game) {
    // Windows not named below are left open. The first two bring something in and are collected;
    // the others are only closed, so no offer in them is taken up.
    for (const std::string& window : game.OpenWindows()) {
        if (window == "OfflineIncomePopup") {
            game.Do("press OfflineIncomePopup Collect");
        } else if (window == "RewardPopup") {
            game.Advance(0.2);
            // A reward that cannot be claimed is closed instead, so the popup does not stay in the
            // way of later commands.
            if (!game.Try("press RewardPopup Claim")) game.Do("window close RewardPopup");
        } else if (window == "NewBuildingInfoPopup" || window == "RateUsPopup" || window == "NoCurrency" ||
                   window == "NotEnoughPopup" || window == "UIMissingUnits" ||
                   window == "SpecialOfferPopup" || window == "ChestPopup" || window == "DoubleProfits" ||
                   window == "AdInfoPopup") {
            game.Do("window close " + window);
        }
    }
}

bool SensiblePolicy::FollowTutorial(SimGame& game, Json& t) {
    // Returns true for as long as a tutorial runs, whether or not the step got anywhere in this
    // look. The step goes back to -1 here so that the next tutorial starts with a fresh waiting
    // time.
    if (t.value("running", Json()).is_null()) {
        tutorialStep_ = -1;
        return false;
    }
    const int step = t.value("step", -1);
    const double now = game.Now() - game.AwaySeconds();
    // The time is taken only when the step changes. Looks that find the same step leave it alone,
    // which is how Play can tell that the step has been stuck beyond its patience.
    if (step != tutorialStep_) {
        tutorialStep_ = step;
        tutorialStepSince_ = now;
    }
    const std::string kind = t.value("kind", "");
    Json s = t.value("settings", Json::object());
    // Set before any of the early returns below, so Play sees the flag of the current step even
    // when this look only reads a dialog.
    tutorialWantsCoins_ = kind == "BuyBuildingStep" || kind == "BuyLevelSlotStep" ||
                          kind == "UpgradeBuildingStep" || kind == "CollectCurrencyStep";
    const int slot = s.value("slotIndex", -1);
    Wait(fmt::format("tutorial step {} ({}): {}", step, kind, t.value("waitsFor", "")));
    // An open dialog takes the whole look. The step itself is handled at a later one, with a fresh
    // tutorial answer.
    if (t.value("dialog", Json::object()).value("open", false)) {
        ReadDialog(game);
        return true;
    }
    if (kind == "ShowDialogStep") return true;  // its dialog is on its way
    // A plot the pointer shows behind a land's clouds: the land is paid first.
    if ((kind == "BuyBuildingStep" || kind == "BuyLevelSlotStep") && !SlotAvailable(game, slot)) {
        PayLands(game);
        SellWhenFull(game);
        // A plot that opens only after another one: the player buys the plots there are first.
        if (LandsPaid(game)) {
            Json slots = game.Get("slots");
            for (auto s : slots.value("slots", Json::array())) {
                if (s.value("bought", false) || !s.value("available", false)) continue;
                // Only the first plot for sale is tried, then the loop ends. Goods are sold first
                // when the coins fall short, but the reserves for lands and converters are spared.
                if (Coins(game) < Number(slots["nextSlotPrice"]["amount"], 1e18)) Sell(game, false);
                if (game.Try(fmt::format("slot buy {}", s.value("index", 0))))
                    Invested(game, fmt::format("plot {} (before the tutorial's plot {})", s.value("index", 0),
                                               slot));
                break;
            }
        }
        return true;
    }
    if (kind == "BuyBuildingStep") {
        const std::string building = std::to_string(s.value("generatorConfig", uint64_t{0}));
        // Building is tried first because the plot may be ours already. If that is refused the
        // plot is bought and the building tried again; should the second attempt fail, the plot
        // stays bought and the next look needs only the first command.
        if (game.Try(fmt::format("build {} {}", slot, building)) ||
            (game.Try(fmt::format("slot buy {}", slot)) &&
             game.Try(fmt::format("build {} {}", slot, building)))) {
            Invested(game, "building " + building + " (tutorial)");
            return true;
        }
        // The tutorial's purchase outranks the reserves, so here everything in storage may go.
        Sell(game, true);
        return true;
    }
    if (kind == "BuyLevelSlotStep") {
        if (game.Try(fmt::format("slot buy {}", slot))) {
            Invested(game, fmt::format("plot {} (tutorial)", slot));
            return true;
        }
        Sell(game, true);
        return true;
    }
    if (kind == "CollectCurrencyStep") {
        // Goods are sold only while the amount is still missing. Once it is reached nothing is
        // done, and the game moves the step on.
        if (Held(game, s.value("currencyConfig", kCoins)) < Number(s.value("amount", Json())))
            Sell(game, true);
        return true;
    }
    if (kind == "SellResourcesFromStorageStep") {
        const uint64_t item = s.value("itemToSellConfig", uint64_t{0});
        // Until the storage holds enough of the good the look ends without opening the window;
        // workers go on bringing it in meanwhile.
        if (Held(game, item) < Number(s.value("amountToSell", Json()), 1.0)) return true;
        game.Do("window open StackPopup");
        // Time has to pass between opening and pressing, as a dialog may come up with the window
        // and is read before the sale.
        game.Advance(1.5);
        ReadDialog(game);
        game.Do(fmt::format("press StackPopup SellAll {}", item));
        game.Do("window close StackPopup");
        game.Advance(0.5);
        return true;
    }
    if (kind == "UpgradeBuildingStep") {
        if (game.Try(fmt::format("upgrade {} ProductionTime", slot))) {
            Invested(game, fmt::format("speed of plot {} (tutorial)", slot));
            game.Do("window close BuildingPopup");
            game.Advance(0.5);
        } else {
            Sell(game, true);
        }
        return true;
    }
    if (kind == "BuyResearchTreeStep") {
        const std::string research = std::to_string(s.value("config", uint64_t{0}));
        // Points go in one at a time until the game refuses one, and at most thirty in a look,
        // which bounds the loop if none is ever refused.
        for (int i = 0; i < 30 && game.Try(fmt::format("research add {} 1", research)); ++i) {
        }
        Invested(game, "research " + research + " (tutorial)");
        game.Do("window close ResearchTreePopup");
        game.Do("window close ResearchTreePanel");
        game.Advance(0.5);
        return true;
    }
    if (kind == "SendExpeditionStep") {
        const uint64_t id = s.value("expeditionToSend", uint64_t{0});
        for (auto e : game.Get("expeditions").value("expeditions", Json::array())) {
            if (e.value("id", uint64_t{0}) != id) continue;
            const std::string state = e.value("state", "");
            // The state was read before this claim, so a voyage claimed here does not pass the
            // next test and is sent only at a later look.
            if (state == "ReadyForClaim") game.Do(fmt::format("expedition claim {}", id));
            if (state == "NotStarted" || state == "Completed")
                for (auto ship : game.Get("ships").value("ships", Json::array()))
                    if (ship.value("inPort", false) &&
                        game.Try(fmt::format("expedition start {} {}", id, ship.value("name", ""))))
                        break;
        }
        game.Do("window close Expeditions");
        return true;
    }
    if (kind == "OpenChestStep") {
        const std::string chest = ChestOfType(game, s.value("chestType", 0));
        if (!chest.empty()) game.Do("chest open " + chest);
        // Opening a chest can leave a window behind, and it is dealt with at once so that the next
        // look starts clear.
        AnswerPopups(game);
        return true;
    }
    if (kind == "ClickGoInQuest") {
        game.Do(fmt::format("quest go {}", s.value("questTask", uint64_t{0})));
        game.Do("window close Quests");
        return true;
    }
    if (kind == "ClamQuestStep") {
        game.Do(fmt::format("quest claim {}", s.value("questTask", uint64_t{0})));
        return true;
    }
    // SendWorkersStep and the rest: the game itself moves them on; keep the storage from filling.
    return true;
}

void SensiblePolicy::TapExtras(SimGame& game) {
    Json timeline = game.Get("timeline");
    Json showing = timeline.value("showing", Json::object());
    bool tapped = false;
    if (showing.value("seagull", false)) tapped |= game.Try("tap Bird");
    if (showing.value("miniReward", Json()).is_object()) tapped |= game.Try("tap Look");
    // The second name is tried only if the first was refused. Because |= does not cut short, an
    // earlier successful tap does not keep this one from being tried.
    if (showing.value("ship", false)) tapped |= game.Try("tap Ship") || game.Try("tap PassingShip");
    if (tapped) AnswerPopups(game);
}

void SensiblePolicy::Claim(SimGame& game) {
    // The one answer serves twice: for the claims just below and for the chest quest further down,
    // which therefore sees the quests as they stood before the claims.
    Json quests = game.Get("quests");
    for (auto quest : quests.value("active", Json::array()))
        if (quest.value("state", "") == "Calimable")
            game.Do(fmt::format("quest claim {}", quest.value("id", uint64_t{0})));
    Json achievements = game.Get("achievements");
    if (achievements.value("anyToClaim", false))
        for (auto a : achievements.value("achievements", Json::array()))
            if (a.value("canBeClaimed", false)) game.Do("achievement claim " + a.value("name", ""));
    Json chests = game.Get("chests");
    // A quest that waits for a chest: after a quarter hour one is opened with a key or gems.
    bool chestQuest = false;
    for (auto quest : quests.value("active", Json::array()))
        chestQuest |= quest.value("kind", "") == "OpenChestQuest" && quest.value("state", "") == "InProgress";
    const double now = game.Now() - game.AwaySeconds();
    if (!chestQuest)
        chestQuestSince_ = -1.0;
    else if (chestQuestSince_ < 0)
        chestQuestSince_ = now;
    // Nothing is spent while a free chest is there to open. The clock is not restarted after a
    // purchase, so a quest that wants three chests waits fifteen minutes once and then gets one at
    // each claim look.
    if (chestQuest && now - chestQuestSince_ > 900 && !chests.value("anyFree", false))
        for (auto chest : chests.value("chests", Json::array()))
            if (chest.value("canBeOpened", false) && game.Try("chest open " + chest.value("name", ""))) {
                Invested(game, "a " + chest.value("name", "") + " for a quest");
                AnswerPopups(game);
                break;
            }
    if (chests.value("anyFree", false))
        for (auto chest : chests.value("chests", Json::array()))
            if (chest.value("free", false) && chest.value("openButton", false)) {
                game.Do("chest open " + chest.value("name", ""));
                AnswerPopups(game);
            }
    if (game.Get("dock").value("anyToClaim", false)) {
        for (auto e : game.Get("expeditions").value("expeditions", Json::array()))
            if (e.value("state", "") == "ReadyForClaim") game.Do("expedition claim " + e.value("name", ""));
        // Claimed voyages leave ships to send, so the harbour is looked at without waiting out its
        // twenty seconds.
        nextShipLook_ = 0.0;
    }
    AnswerPopups(game);
}

void SensiblePolicy::PayLands(SimGame& game) {
    // The reserves are rebuilt from nothing at each look, so goods for a land that has since
    // opened are released for sale.
    keep_.clear();
    for (auto land : game.Get("lands").value("lands", Json::array())) {
        if (land.value("unlocked", false)) continue;
        const bool levelOk = land.value("playerLevel", 0) >= land.value("requiredPlayerLevel", 0);
        bool missing = false;
        for (auto price : land.value("price", Json::array())) {
            // Lands still above the player's level are counted as well, so their goods gather in
            // advance. A price of 50 with 20 paid adds 30; a second land lacking 10 of the same
            // good makes it 40.
            const double left = Number(price["required"]) - Number(price["paid"]);
            if (left > 0) {
                missing = true;
                // The good's id, from its name (the answer names it).
                Json config = game.Get("config " + price.value("item", "")).value("config", Json::object());
                if (config.contains("id")) keep_[config["id"].get<uint64_t>()] += left;
            }
        }
        // Only the payment waits for the level; the reserve above has already been noted.
        if (!levelOk) continue;
        const std::string name = land.value("name", "");
        Json paid = game.Do("land pay " + name);
        if (!paid.value("ok", false)) continue;
        // The amounts were read before the payment. Nothing missing, or an answer that says
        // unlocked, counts as the whole land; otherwise it is reported as a part payment.
        if (!missing || paid.value("unlocked", false))
            Invested(game, "land " + name);
        else if (paid.dump().find("paid") != std::string::npos)
            Invested(game, "payment toward land " + name);
    }
}

void SensiblePolicy::SendShips(SimGame& game) {
    // Set before any return below, so a look that finds nothing to send also waits its twenty
    // seconds.
    nextShipLook_ = game.Now() - game.AwaySeconds() + 20.0;
    Json dock = game.Get("dock");
    // A quest that asks for a voyage already made today: the completed voyages are reset for gems,
    // as a player in a hurry would, once the quest has waited a while.
    bool voyageQuest = false;
    for (auto quest : game.Get("quests").value("active", Json::array()))
        voyageQuest |=
            (quest.value("kind", "") == "SendShipToQuest" || quest.value("kind", "") == "SendShipQuest") &&
            quest.value("state", "") == "InProgress";
    const double now = game.Now() - game.AwaySeconds();
    if (!voyageQuest)
        voyageQuestSince_ = -1.0;
    else if (voyageQuestSince_ < 0)
        voyageQuestSince_ = now;
    // The reset needs four things at once: ten minutes of waiting, no voyage left to start, no
    // ship at sea, and the game's consent. Ships still out would otherwise be worth waiting for.
    if (voyageQuest && now - voyageQuestSince_ > 600 && dock.value("canStart", 0) <= 0 &&
        dock.value("shipsOut", 0) == 0 && game.Try("expedition reset")) {
        Invested(game, "a reset of the day's voyages");
        // The ten minutes begin again, so a quest that stays open does not spend gems at each
        // look.
        voyageQuestSince_ = now;
        // The old answer still says that nothing can start, and the test below would end the look
        // right after paying for the reset.
        dock = game.Get("dock");
    }
    if (dock.value("canStart", 0) <= 0) return;
    std::vector<std::string> ships;
    for (auto ship : game.Get("ships").value("ships", Json::array()))
        if (ship.value("inPort", false)) ships.push_back(ship.value("name", ""));
    if (ships.empty()) return;
    // The longest voyage on offer first: it pays the most per look at the harbour.
    std::vector<std::pair<int, std::string>> offered;
    for (auto e : game.Get("expeditions").value("expeditions", Json::array())) {
        const std::string state = e.value("state", "");
        // A voyage already completed can be sent again like a new one. One that is ready for claim
        // is left out, since Claim has to collect it first.
        if (e.value("offered", false) && (state == "NotStarted" || state == "Completed"))
            offered.emplace_back(e.value("duration", 0), e.value("name", ""));
    }
    // Sorting through reverse iterators puts the largest first: durations of 60, 240 and 120 end
    // up as 240, 120, 60. Equal durations fall back to the name, also in descending order.
    std::sort(offered.rbegin(), offered.rend());
    for (const auto& [duration, expedition] : offered) {
        for (auto it = ships.begin(); it != ships.end(); ++it) {
            if (game.Try(fmt::format("expedition start {} {}", expedition, *it))) {
                // Erasing invalidates the iterator, so the loop must be left at once. It also
                // takes the ship out of the choice for the voyages that follow.
                ships.erase(it);
                break;
            }
        }
        if (ships.empty()) break;
    }
    game.Do("window close Expeditions");
}

void SensiblePolicy::Research(SimGame& game) {
    const double now = game.Now() - game.AwaySeconds();
    nextResearchLook_ = now + 30.0;
    // A research quest that has waited a quarter of an hour for points: its research is filled with
    // gems, as a player with gems to spare would.
    std::string questResearch;
    for (auto quest : game.Get("quests").value("active", Json::array()))
        if (quest.value("kind", "") == "ResearchQuest" && quest.value("state", "") == "InProgress")
            questResearch = quest.value("name", "");
    if (questResearch.empty())
        researchQuestSince_ = -1.0;
    else if (researchQuestSince_ < 0)
        researchQuestSince_ = now;
    for (auto r : game.Get("research").value("researches", Json::array())) {
        const std::string state = r.value("state", "");
        if (state != "open" && state != "started") continue;
        const std::string name = r.value("name", "");
        const std::string unlocks =
            r.contains("unlocks") && r["unlocks"].is_string() ? r["unlocks"].get<std::string>() : "";
        // The quest is matched to its research by text: the kind that the research unlocks must
        // occur in the quest's name, as sawmill does in build_sawmill. Empty names are ruled out
        // first, because an empty text is found in any name.
        if (!questResearch.empty() && !unlocks.empty() && questResearch.find(unlocks) != std::string::npos &&
            now - researchQuestSince_ > 900 && game.Try("research fill " + name)) {
            Invested(game, "research " + name + " filled with gems");
            // Restarting the clock limits the gems to one research per quarter hour: for the rest
            // of this loop the wait reads zero.
            researchQuestSince_ = now;
            continue;
        }
        if (!r.value("canBeBought", false)) continue;
        // An unlock is filled point by point, while other researches are bought a level at a time;
        // the loop below repeats either command.
        const std::string verb = r.value("kind", "") == "unlock" ? "add " + name + " 1" : "upgrade " + name;
        // The first refusal ends the buying, and forty is the limit for one research in one look,
        // so the loop ends in any case.
        int bought = 0;
        while (bought < 40 && game.Try("research " + verb)) ++bought;
        if (bought > 0) Invested(game, "research " + name);
    }
    game.Do("window close ResearchTreePopup");
    game.Do("window close ResearchTreePanel");
}

// Returns the coins gained. With all set, the reserves for lands and converters are ignored.
double SensiblePolicy::Sell(SimGame& game, bool all) {
    Json stack = game.Get("stack");
    auto goods = stack.value("goods", Json::array());
    if (goods.empty()) return 0.0;
    // Inputs of the converters that stand: kept, up to a few rounds' worth.
    std::set<uint64_t> inputs;
    // Only buildings that stand count here, so inputs of a converter not yet built are sold like
    // other goods.
    for (auto b : game.Get("buildings").value("buildings", Json::array())) {
        auto it = kinds_.find(b.value("kind", ""));
        if (it != kinds_.end()) inputs.insert(it->second.inputs.begin(), it->second.inputs.end());
    }
    const double capacity = Number(stack["capacity"], 20.0);
    const double before = Coins(game);
    bool opened = false;
    for (const auto& good : goods) {
        const uint64_t item = good.value("item", uint64_t{0});
        const double held = Number(good["amount"]);
        double keep = 0.0;
        if (!all) {
            // Land goods are kept up to a third of the storage and converter inputs up to a sixth,
            // but at least 4. With a capacity of 60 that is 20 and 10, so a good needed for both
            // keeps at most 30. The caps stop one good's reserve from filling the storage.
            if (keep_.count(item)) keep += std::min(keep_[item], capacity / 3.0);
            if (inputs.count(item)) keep += std::max(4.0, capacity / 6.0);
        }
        // Only whole units are sold: 25.5 held with 10 kept gives 15. Less than one unit is not
        // worth a command.
        const double amount = std::floor(held - keep);
        if (amount < 1) continue;
        // The window is opened at the first good that is really sold, so a call that sells nothing
        // leaves the windows alone.
        if (!opened) {
            game.Do("window open StackPopup");
            opened = true;
        }
        if (amount >= held)
            game.Do(fmt::format("press StackPopup SellAll {}", item));
        else
            game.Do(fmt::format("press StackPopup Sell {} {}", item, amount));
    }
    if (opened) game.Do("window close StackPopup");
    return Coins(game) - before;
}

void SensiblePolicy::SellWhenFull(SimGame& game) {
    Json stack = game.Get("stack");
    const double count = Number(stack["count"]);
    const double capacity = Number(stack["capacity"], 1.0);
    if (count < capacity) return;
    // Counts looks that found the storage full, not the time it was full. UpgradeStorage waits for
    // three of them, and only a successful upgrade sets the count back.
    ++fullLooks_;
    Sell(game, false);
    // Kept goods that alone fill the storage are sold all the same: workers would stand still.
    Json after = game.Get("stack");
    // The storage is read again because the first sale may have freed nothing, for instance when
    // several reserves together fill it.
    if (Number(after["count"]) >= capacity) Sell(game, true);
}

void SensiblePolicy::UpgradeStorage(SimGame& game) {
    // A storage that was full once or twice is no reason to spend. After a refused upgrade the
    // count stays, so the next round tries again.
    if (fullLooks_ < 3) return;
    if (!game.Try("window open StackUpgradePopup")) return;
    if (game.Try("press StackUpgradePopup Upgrade")) {
        Invested(game, "storage");
        fullLooks_ = 0;
    }
    game.Do("window close StackUpgradePopup");
}

// Buys at most one thing a call, in this order: a building on an empty plot, a building a quest
// asks for, a new plot, an upgrade. It returns after each purchase because coins, plots and
// buildings were read at the start and no longer hold afterwards. With quickOnly just the upgrades
// with a fast return are left, and buildToo adds the empty plots to them.
void SensiblePolicy::Invest(SimGame& game, bool quickOnly, bool buildToo) {
    const double coins = Coins(game);
    Json slots = game.Get("slots");
    Json buildings = game.Get("buildings").value("buildings", Json::array());
    std::map<std::string, int> count;
    std::set<uint64_t> made;
    for (auto b : buildings) {
        ++count[b.value("kind", "")];
        // The goods that standing buildings make; a converter is considered only when each of its
        // inputs is among them.
        made.insert(b.value("producedItem", uint64_t{0}));
    }
    std::set<std::string> unlocked;
    for (auto r : game.Get("research").value("researches", Json::array()))
        if (r.value("state", "") == "completed" && r.contains("unlocks") && r["unlocks"].is_string())
            unlocked.insert(r["unlocks"].get<std::string>());

    // A kind an active quest names ("have_lumberyards", "build_sawmill") comes first.
    std::set<std::string> questKinds;
    for (auto quest : game.Get("quests").value("active", Json::array())) {
        const std::string name = quest.value("name", "");
        const std::string kindOfQuest = quest.value("kind", "");
        if (kindOfQuest != "BuildBuildingQuest" && kindOfQuest != "HaveXBuildingsQuest") continue;
        for (const auto& [kindName, kind] : kinds_)
            if (name.find(kindName) != std::string::npos) questKinds.insert(kindName);
    }
    // Kinds worth a plot of a biome: producers first, the fewest built first; converters once what
    // they need is made; barracks are the army's business.
    auto wanted = [&](int biome) {
        std::vector<const Kind*> list;
        for (const auto& [name, kind] : kinds_) {
            if (kind.barrack || kind.biome != biome || !unlocked.count(name)) continue;
            bool fed = true;
            // A kind without inputs passes, as the loop does not run for it. One missing input is
            // enough to leave a converter out.
            for (uint64_t input : kind.inputs) fed &= made.count(input) > 0;
            if (!fed) continue;
            list.push_back(&kind);
        }
        std::sort(list.begin(), list.end(), [&](const Kind* a, const Kind* b) {
            // A quest decides first, then the lower number standing, then the lower first price.
            // With two lumberyards and one farm the farm goes ahead, even if it costs more.
            if (questKinds.count(a->name) != questKinds.count(b->name)) return questKinds.count(a->name) > 0;
            if (count[a->name] != count[b->name]) return count[a->name] < count[b->name];
            return a->firstPrice < b->firstPrice;
        });
        return list;
    };

    // An empty plot of ours: build on it.
    // Once four producers stand, the first free plot of the barrack's biome waits for the barrack.
    int producers = 0;
    bool barrack = false;
    for (const auto& [name, n] : count) {
        auto it = kinds_.find(name);
        if (it == kinds_.end()) continue;
        barrack |= it->second.barrack;
        // Converters count here too: everything known that is not a barrack is a producer for this
        // limit, as it is in Army.
        if (!it->second.barrack) producers += n;
    }
    // Stays at -1 when no plot has to be held back. The limit of four must match the one in Army,
    // or a plot would be kept that Army does not yet want.
    int barrackBiome = -1;
    if (!barrack && producers >= 4)
        for (const auto& [name, kind] : kinds_)
            if (kind.barrack) barrackBiome = kind.biome;
    bool emptyPlot = false;
    for (auto slot : slots.value("slots", Json::array())) {
        if (quickOnly && !buildToo) break;
        if (!slot.value("bought", false) || !slot.value("building", "").empty()) continue;
        // Set for the plot held for the barrack too. Further down it stops the purchase of another
        // plot and lets upgrades go ahead without saving for one.
        emptyPlot = true;
        if (slot.value("biome", 0) == barrackBiome) {
            // Army has already had its turn in this round, so its timer is cleared for the next
            // one. Resetting the biome means that only the first fitting plot is held back.
            nextArmyLook_ = 0.0;
            barrackBiome = -1;
            continue;
        }
        for (const Kind* kind : wanted(slot.value("biome", 0))) {
            // A refused kind, for example one that costs too much now, gives way to the next in
            // the list.
            if (game.Try(fmt::format("build {} {}", slot.value("index", 0), kind->name))) {
                Invested(game, "building " + kind->name);
                return;
            }
        }
    }
    const double slotPrice =
        Number(slots["nextSlotPrice"]["amount"], std::numeric_limits<double>::infinity());
    // A kind a quest asks for with no plot of its biome free or for sale: a building makes room.
    if (!quickOnly) {
        for (const auto& name : questKinds) {
            // The names in questKinds were taken from kinds_, so this lookup finds an entry and
            // adds none.
            const Kind& kind = kinds_[name];
            // A building is given up only with twice the first price in hand: a kind that starts
            // at 500 needs 1000 coins before anything is sold for it.
            if (!unlocked.count(name) || coins < kind.firstPrice * 2) continue;
            bool room = false;
            for (auto slot : slots.value("slots", Json::array()))
                room |= slot.value("biome", 0) == kind.biome && slot.value("available", false) &&
                        (!slot.value("bought", false) || slot.value("building", "").empty());
            // With a plot free or for sale in the biome nothing has to go; the ordinary building
            // and buying look after the quest kind.
            if (room) continue;
            const int freed = MakeRoom(game, kind.biome, name);
            // A negative slot means nothing was sold. If the sale went through but the build is
            // refused, the plot is empty and a later call can fill it.
            if (freed >= 0 && game.Try(fmt::format("build {} {}", freed, name))) {
                Invested(game, "building " + name + " for a quest");
                return;
            }
        }
    }
    // A plot that can be bought, with a kind to put on it.
    if (!quickOnly && !emptyPlot && coins >= slotPrice) {
        for (auto slot : slots.value("slots", Json::array())) {
            if (slot.value("bought", false) || !slot.value("available", false)) continue;
            // A plot is passed over if no unlocked and supplied kind fits its biome, as it would
            // only lie empty.
            if (wanted(slot.value("biome", 0)).empty()) continue;
            if (game.Try(fmt::format("slot buy {}", slot.value("index", 0)))) {
                Invested(game, fmt::format("plot {}", slot.value("index", 0)));
                return;
            }
        }
    }
    // The figure with the best return on its price: units a second gained times their value.
    double best = 0.0;
    std::string bestLine;
    double bestPrice = 0.0;
    for (auto b : buildings) {
        auto it = kinds_.find(b.value("kind", ""));
        if (it == kinds_.end() || it->second.barrack) continue;
        const Kind& kind = it->second;
        Json& f = b["figures"];
        auto value = [&](const char* name) { return Number(f[name]["value"]); };
        // The present output is the base against which each possible upgrade of this building is
        // measured.
        const double base = Throughput(value("ProductionPerCycle"), value("ProductionTime"),
                                       value("WorkerCount"), value("WorkerSpeed"), value("WorkerSentRate"));
        const double worth = ItemValue(game, kind.produced);
        for (const char* name :
             {"ProductionPerCycle", "ProductionTime", "WorkerCount", "WorkerSpeed", "WorkerSentRate"}) {
            Json& figure = f[name];
            if (figure.value("maxed", false)) continue;
            const double price = Number(figure["upgradePrice"]["amount"]);
            // Only upgrades that can be paid now are compared; a better one that is still too dear
            // does not make the bot save for it.
            if (price <= 0 || price > coins) continue;
            Json definition = kind.figures.value(name, Json::object());
            const double step = Number(definition.value("changePerLvl", Json()), 1.0);
            const bool subtract = definition.value("operationType", 0) == 1;
            // The order is that of Throughput's parameters, and the index below follows it. A
            // change in one of the three has to be made in the others.
            double next[5] = {value("ProductionPerCycle"), value("ProductionTime"), value("WorkerCount"),
                              value("WorkerSpeed"), value("WorkerSentRate")};
            const int index = std::string(name) == "ProductionPerCycle" ? 0
                              : std::string(name) == "ProductionTime"   ? 1
                              : std::string(name) == "WorkerCount"      ? 2
                              : std::string(name) == "WorkerSpeed"      ? 3
                                                                        : 4;
            // The floor of 0.1 keeps times above zero. At zero Throughput would take the cycle as
            // making nothing and the sent rate as no limit at all.
            next[index] = subtract ? std::max(0.1, next[index] - step) : next[index] + step;
            // An upgrade that leaves the slowest stage alone gains nothing: if 2 units a second
            // are made but 0.5 carried, faster production has a gain of 0 and is never chosen,
            // because the ratio must exceed the best so far, which starts at 0.
            const double gain = (Throughput(next[0], next[1], next[2], next[3], next[4]) - base) * worth;
            // Coins a second for each coin spent, so its inverse is the payback in seconds. A gain
            // of 2 coins a second for 200 gives 0.01, paid back in 100 seconds.
            const double ratio = gain / price;
            if (ratio > best) {
                best = ratio;
                bestPrice = price;
                bestLine = fmt::format("upgrade {} {}", b.value("slot", 0), name);
            }
        }
    }
    // Nothing left that the model says pays: a player with coins to spare upgrades the cheapest
    // figure all the same.
    if (bestLine.empty() && !quickOnly) {
        double cheapest = std::numeric_limits<double>::infinity();
        for (auto b : buildings) {
            auto it = kinds_.find(b.value("kind", ""));
            if (it == kinds_.end() || it->second.barrack) continue;
            for (const auto& [name, figure] : b["figures"].items()) {
                const double price = Number(figure["upgradePrice"]["amount"]);
                // Spare coins means ten times the price: an upgrade for 100 needs 1000 in hand.
                // This loop covers each figure the building lists, including those the model
                // leaves out, such as the capacity.
                if (figure.value("maxed", false) || price <= 0 || price * 10 > coins || price >= cheapest)
                    continue;
                cheapest = price;
                bestPrice = price;
                bestLine = fmt::format("upgrade {} {}", b.value("slot", 0), name);
            }
        }
    }
    // Savings for the next plot come first, unless the upgrade pays for itself within ten minutes
    // or there is no plot left to save for.
    bool plotLeft = false;
    for (auto slot : slots.value("slots", Json::array()))
        plotLeft |= !slot.value("bought", false) && slot.value("available", false);
    // The test for a positive ratio guards the division. An upgrade from the cheapest-figure
    // search leaves best at 0, so it never counts as quick and has to pass the other conditions
    // below.
    const bool quickPayback = best > 0 && 1.0 / best < (quickOnly ? 120.0 : 600.0);
    if (quickOnly) {
        // The first eight characters are the word upgrade and its space, so the report reads "3
        // WorkerCount" and not the whole command.
        if (quickPayback && game.Try(bestLine)) Invested(game, bestLine.substr(8));
        return;
    }
    // The last condition lets an upgrade through if the plot stays affordable: with 1000 coins, an
    // upgrade for 300 and a plot for 600, the remaining 700 are enough.
    if (!bestLine.empty() && (quickPayback || emptyPlot || !plotLeft || coins - bestPrice >= slotPrice)) {
        if (game.Try(bestLine)) Invested(game, bestLine.substr(8));
        return;
    }
    Wait(fmt::format("coins for the next plot ({} of {})", coins, slotPrice));
}

// Sells one building of the biome and returns its plot, or -1 if there was none to sell or the
// sale was refused. The caller has to build there.
int SensiblePolicy::MakeRoom(SimGame& game, int biome, const std::string& keep) {
    std::map<std::string, int> count;
    Json buildings = game.Get("buildings").value("buildings", Json::array());
    for (auto b : buildings) ++count[b.value("kind", "")];
    Json slots = game.Get("slots");
    std::map<int, int> biomeOf;
    for (auto s : slots.value("slots", Json::array())) biomeOf[s.value("index", -1)] = s.value("biome", 0);
    // The building worth least of the kind there is most of, never a barrack or the kind wanted.
    int slot = -1;
    double worst = std::numeric_limits<double>::infinity();
    for (auto b : buildings) {
        const std::string kind = b.value("kind", "");
        auto it = kinds_.find(kind);
        const int index = b.value("slot", -1);
        if (it == kinds_.end() || it->second.barrack || kind == keep || biomeOf[index] != biome ||
            count[kind] < 2)
            continue;
        // Dividing by the number standing makes common kinds go first. Four buildings with a good
        // worth 2 score 0.5 and two with a good worth 3 score 1.5, so one of the four is sold.
        const double worth = ItemValue(game, it->second.produced) / static_cast<double>(count[kind]);
        if (worth < worst) {
            worst = worth;
            slot = index;
        }
    }
    if (slot < 0 || !game.Try(fmt::format("sell {}", slot))) return -1;
    Invested(game, fmt::format("room on plot {}", slot));
    return slot;
}

void SensiblePolicy::Army(SimGame& game) {
    Json units = game.Get("units");
    auto list = units.value("units", Json::array());
    // Read once for the whole look and not lowered by the purchases below, so the limits are
    // rough; a command the game refuses simply buys nothing.
    const double coins = Coins(game);
    // The first barrack once the island makes a steady income.
    int barracks = 0;
    int producers = 0;
    int firstBarrackSlot = -1;
    for (auto b : game.Get("buildings").value("buildings", Json::array())) {
        auto it = kinds_.find(b.value("kind", ""));
        if (it == kinds_.end()) continue;
        if (it->second.barrack) {
            ++barracks;
            // The first barrack found is the one whose slot is used for training further down.
            if (firstBarrackSlot < 0) firstBarrackSlot = b.value("slot", -1);
        } else {
            ++producers;
        }
    }
    if (barracks == 0 && producers >= 4) {
        const Kind* spear = nullptr;
        // The barrack with the lowest first price is chosen.
        for (const auto& [name, kind] : kinds_)
            if (kind.barrack && (!spear || kind.firstPrice < spear->firstPrice)) spear = &kind;
        if (spear && coins >= spear->firstPrice) {
            Json slots = game.Get("slots");
            bool built = false;
            for (auto slot : slots.value("slots", Json::array()))
                if (slot.value("bought", false) && slot.value("building", "").empty() &&
                    slot.value("biome", 0) == spear->biome &&
                    game.Try(fmt::format("build {} {}", slot.value("index", 0), spear->name))) {
                    Invested(game, "building " + spear->name);
                    built = true;
                    break;
                }
            bool plotLeft = false;
            for (auto slot : slots.value("slots", Json::array()))
                plotLeft |= !slot.value("bought", false) && slot.value("available", false) &&
                            slot.value("biome", 0) == spear->biome;
            // The plot is bought only if the barrack can be paid as well: with 800 for the barrack
            // and 500 for the plot, 1300 coins are needed. The barrack itself follows at a later
            // look, on the plot that is then empty.
            if (!built && coins >= spear->firstPrice + Number(slots["nextSlotPrice"]["amount"], 1e18))
                for (auto slot : slots.value("slots", Json::array()))
                    if (!slot.value("bought", false) && slot.value("available", false) &&
                        slot.value("biome", 0) == spear->biome &&
                        game.Try(fmt::format("slot buy {}", slot.value("index", 0)))) {
                        Invested(game, fmt::format("plot {} for a barrack", slot.value("index", 0)));
                        break;
                    }
            // Every plot taken and none left to buy: the barrack replaces a building.
            if (!built && !plotLeft) {
                const int room = MakeRoom(game, spear->biome, "");
                if (room >= 0 && game.Try(fmt::format("build {} {}", room, spear->name)))
                    Invested(game, "building " + spear->name);
            }
        }
        // Without a barrack there is nothing to train or to fight with, so the look ends here
        // whether or not one was just built.
        return;
    }
    if (barracks == 0) return;
    // Dead units back on their feet, empty unit slots trained.
    for (auto u : list)
        if (u.value("dead", false) && game.Try(fmt::format("unit resurrect {}", u.value("id", uint64_t{0}))))
            Invested(game, "a resurrection");
    if (firstBarrackSlot >= 0 && coins > 400 && game.Try(fmt::format("train {}", firstBarrackSlot)))
        Invested(game, "a unit");
    // A stronger army for the next battle: the weakest unit upgraded while coins are plentiful.
    uint64_t weakest = 0;
    int weakestLevel = 1 << 30;
    for (auto u : list)
        if (!u.value("dead", false) && u.value("trained", false) && u.value("level", 0) < weakestLevel) {
            weakestLevel = u.value("level", 0);
            weakest = u.value("id", uint64_t{0});
        }
    // The limit rises with the level: a weakest unit at level 3 is upgraded only with more than
    // 8000 coins.
    if (weakest != 0 && coins > 2000 * (weakestLevel + 1) &&
        game.Try(fmt::format("unit upgrade {}", weakest)))
        Invested(game, "a unit upgrade");
    Fight(game);
}

void SensiblePolicy::Fight(SimGame& game) {
    const double now = game.Now() - game.AwaySeconds();
    if (now < nextArenaTry_) return;
    // Set before the checks, so an army that is not ready is looked at again after two minutes and
    // not at each call.
    nextArenaTry_ = now + 120.0;
    Json units = game.Get("units");
    auto list = units.value("units", Json::array());
    if (list.empty()) return;
    double strength = 0.0;
    for (auto u : list) {
        if (u.value("dead", false) || !u.value("trained", false)) return;  // the whole army or nothing
        // A rough measure that is only compared with itself: two units with 100 health and 10
        // damage give 2000.
        strength += Number(u["stats"]["health"]) * Number(u["stats"]["damage"]);
    }
    const int scenario = units.value("battleScenarioIndex", 0);
    // After a loss, the same battle again only with a stronger army.
    if (scenario == lostScenario_ && strength <= lostWithStrength_ * 1.15) return;
    Json opened = game.Do("arena open");
    if (!opened.value("ok", false)) {
        AnswerPopups(game);
        // An arena that does not open is left alone for ten minutes instead of two.
        nextArenaTry_ = now + 600.0;
        return;
    }
    ++fights_;
    for (auto kind : opened.value("undeployed", Json::array())) {
        const std::string name = kind.value("kind", "");
        // Archers get -18 where the other kinds get -12, so the two groups do not start in the
        // same place.
        game.Do(fmt::format("arena deploy {} {} 0", name, name == "archer" ? -18 : -12));
    }
    Json state;
    // The battle gets at most 90 steps of 2 seconds, three minutes of game time, and this time
    // passes inside a single Act.
    for (int i = 0; i < 90; ++i) {
        game.Advance(2.0);
        state = game.Get("arena");
        if (state.value("roundEnded", false)) break;
    }
    // Without a result, as when the time ran out, the battle counts as lost, and the strength is
    // noted for the comparison above.
    const bool won = state.value("result", Json::object()).is_object() && state["result"].value("win", false);
    if (!won) {
        lostScenario_ = scenario;
        lostWithStrength_ = strength;
    }
    // Sent after a win, a loss or a timeout alike, so the rounds that follow do not play on inside
    // the arena.
    game.Do("arena leave");
    AnswerPopups(game);
}

}  // namespace archipel::sim
