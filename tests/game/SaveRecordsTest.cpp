/*
 * Pins down the written form of the save records and shows that it can be read back. Two tests
 * compare the keys, their order and their value types with literal strings. Another sends filled
 * managers through write, read and write again and compares both documents. The last checks
 * individual members after loading, because a member missing from both documents would go
 * unnoticed in that comparison. All of them go through FieldWriter and FieldReader, so renaming,
 * moving or retyping a saved member shows up here as a changed string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/common/Fields.h"
#include "game/arena/UnitManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/OfflineIncome.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/AchievementManager.h"
#include "game/player/AvatarManager.h"
#include "game/player/PlayerExperience.h"
#include "game/quests/QuestsManager.h"
#include "game/researches/ResearchManager.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/Shop.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {
namespace save_records_test {

// The keys, their order and the JSON type of every value, so one string states a record's whole
// file form: int (signed whole number), uint (unsigned, the 64-bit ids), num, bool, str; an array
// shows the shape of its first element, an object its members in order.
std::string Shape(const OrderedJson& j) {
    // The type is the one the writer stored, so a signed zero gives int and an unsigned zero gives
    // uint. Apply this to written documents: after parsing text, nlohmann json stores whole
    // numbers without a minus sign as unsigned, and the two would no longer differ.
    switch (j.type()) {
        case OrderedJson::value_t::object: {
            std::string out = "{";
            bool first = true;
            // OrderedJson walks its members in the order they were written. The plain json type
            // sorts its keys, which would hide a change of order.
            for (auto& [key, value] : j.items()) {
                if (!first) out += ",";
                first = false;
                out += key + ":" + Shape(value);
            }
            return out + "}";
        }
        case OrderedJson::value_t::array:
            // An empty list has no element to describe and gives just "[]". To pin the element's
            // form a case must put something in first. Elements after the first are not looked at.
            return j.empty() ? "[]" : "[" + Shape(j.front()) + "]";
        case OrderedJson::value_t::boolean:
            return "bool";
        case OrderedJson::value_t::number_integer:
            return "int";
        case OrderedJson::value_t::number_unsigned:
            return "uint";
        case OrderedJson::value_t::number_float:
            return "num";
        case OrderedJson::value_t::string:
            return "str";
        // Covers null and also the remaining json kinds, such as binary, which no expected string
        // in this file contains.
        default:
            return "null";
    }
}

// One row of a shape table. The record is built when write is called, not when the table is set
// up, and the name appears only in the failure message.
struct ShapeCase {
    std::string name;
    std::function<OrderedJson()> write;
    std::string expected;
};

// Makes a writer for a default-constructed record, so the string shows what a new player's file
// would hold for it. T must be default-constructible and known to FieldWriter.
template <class T>
std::function<OrderedJson()> Fresh() {
    return [] {
        T fresh;
        return FieldWriter::WriteObject(fresh);
    };
}

// Like Fresh, but lets the case fill the record before it is written. It is needed where a default
// record has empty lists or maps, whose inner form would otherwise stay unchecked.
template <class T>
std::function<OrderedJson()> Filled(std::function<void(T&)> fill) {
    // The callback is captured by value because the returned function outlives this call and its
    // argument.
    return [fill] {
        T record;
        fill(record);
        return FieldWriter::WriteObject(record);
    };
}

// The form shared by the six upgradable stats of a Generator, kept in one place so that a change
// to the stat record is made once in the expected text.
const std::string kStat = "{level:int,upgradeAddedValue:num}";

// Covers the top-level managers with nothing in them. The strings separate "[]" from "{}": levels
// keeps its records in lists, while the managers with datas write an object keyed by id. Changing
// a container from one to the other changes the save format even if the key keeps its name.
TEST(SaveRecords, AFreshManagerWritesExactlyItsKeysInOrder) {
    const std::vector<ShapeCase> cases = {
        {"levels", Fresh<LevelManager>(), "{lastPlayedLevelTplID:uint,levelSlotDatas:[],levelDatas:[]}"},
        {"researches", Fresh<ResearchManager>(), "{datas:{}}"},
        {"expeditions", Fresh<ExpeditionsManager>(),
         "{selectedExpeditionID:uint,level:int,experience:num,datas:{}}"},
        {"quests", Fresh<QuestsManager>(),
         "{activeQuests:[],questLines:[],completedQuests:[],currentQuestlineID:uint}"},
        {"offers", Fresh<OffersManager>(),
         "{offersChain:{lastOfferShowedID:uint,currentOfferID:uint,timestampEnd:int,currentOfferIndex:int,"
         "currentOfferPurchased:bool},datas:{},deliveredTransactions:[]}"},
        {"lands", Fresh<LandManager>(), "{datas:{}}"},
        {"generators", Fresh<GeneratorsManager>(), "{seen:[],datas:{}}"},
        {"offlineIncome", Fresh<OfflineIncome>(), "{lastTimeOnlineTimestamp:int}"},
        {"shop", Fresh<Shop>(), "{usedAdGems:int,resetTimeStamp:int}"},
        {"tutorial", Fresh<TutorialManager>(), "{datas:{}}"},
        {"avatars", Fresh<AvatarManager>(), "{selectedAvatarID:uint,datas:{}}"},
        {"ships", Fresh<ShipManager>(), "{datas:{}}"},
        {"achievements", Fresh<AchievementManager>(), "{datas:{}}"},
        {"playerExperience", Fresh<PlayerExperience>(),
         "{initialThreshold:num,multiplier:num,level:int,currentExp:num,currentThreshold:num}"},
        {"chests", Fresh<ChestManager>(), "{datas:{}}"},
        {"units", Fresh<UnitManager>(), "{datas:{}}"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every record whose form has
    // changed.
    for (const auto& c : cases) EXPECT_EQ(Shape(c.write()), c.expected) << c.name;
}

// Covers the records inside the managers, since an empty manager shows none of their keys.
// LandData and Generator are filled because they hold containers. Transient members are absent on
// purpose: UsedWorkers of a Generator and isSpawned of a UnitData appear in no expected string, so
// starting to save them would fail here.
TEST(SaveRecords, EveryRecordWritesExactlyItsKeysInOrder) {
    const std::vector<ShapeCase> cases = {
        {"LevelSlotData", Fresh<LevelSlotData>(),
         "{mapID:uint,slotIndex:int,isBought:bool,buildingDataID:uint,buildingTemplateID:uint}"},
        {"LevelData", Fresh<LevelData>(), "{isUnlocked:bool,slotBoughtCount:int,ID:uint}"},
        {"Research", Fresh<Research>(), "{level:int,expPoints:int,templateID:uint,ID:uint}"},
        {"Expedition", Fresh<Expedition>(),
         "{timestampStart:int,timestampEnd:int,globalResetTimestamp:int,duration:int,state:int,shipID:uint,"
         "templateID:uint,ID:uint}"},
        {"QuestData", Fresh<QuestData>(), "{questlineID:uint,progress:num,state:int,ID:uint}"},
        {"QuestLine", Fresh<QuestLine>(), "{ID:uint,isCompleted:bool}"},
        {"Offer", Fresh<Offer>(), "{boughtCounter:int,templateID:uint,ID:uint}"},
        {"LandData", Filled<LandData>([](LandData& d) { d.payedAmount.items.emplace_back(3, 1.5); }),
         "{isUnlocked:bool,payedAmount:{items:[{itemID:uint,amount:num}]},templateID:uint,ID:uint}"},
        {"Generator", Filled<Generator>([](Generator& g) {
             // One entry is enough: item 3 with amount 2.0 makes the inventory read as a list of
             // {itemID:uint,amount:num} instead of "[]".
             g.inventory.items.emplace_back(3, 2.0);
             // The integer slot becomes a text key in JSON, so unit 9 in slot 0 shows as {0:uint}.
             g.barracks.units[0] = 9;
         }),
         "{level:int,isBought:bool,productionTimer:num,producedAmount:num,levelSlotIndex:int,mapID:uint,"
         "motivationEndTimestamp:int,inventory:{items:[{itemID:uint,amount:num}]},ProductionPerCycle:" +
             kStat + ",ProductionTime:" + kStat + ",Capacity:" + kStat + ",WorkerCount:" + kStat +
             ",WorkerSpeed:" + kStat + ",WorkerSentRate:" + kStat +
             ",barracks:{units:{0:uint}},templateID:uint,IsPaused:bool,ID:uint}"},
        {"TutorialData", Fresh<TutorialData>(),
         "{index:int,isCompleted:bool,currentStepProgress:num,templateID:uint,ID:uint}"},
        {"Avatar", Fresh<Avatar>(), "{isBought:bool,templateID:uint,ID:uint}"},
        {"Ship", Fresh<Ship>(), "{amount:int,expeditionID:uint,templateID:uint,ID:uint}"},
        {"Achievement", Fresh<Achievement>(), "{count:int,level:int,templateID:uint,ID:uint}"},
        {"ChestData", Fresh<ChestData>(),
         "{lastOpenedTimestamp:int,nextFreeTimestamp:int,templateID:uint,ID:uint}"},
        {"UnitData", Fresh<UnitData>(),
         "{isDead:bool,trainEndTimestamp:int,stats:{health:num,damage:num,range:num,attackSpeed:num,"
         "moveSpeed:num},level:int,templateID:uint,ID:uint}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shape(c.write()), c.expected) << c.name;
}

// These members start at something other than what plain zeroing would suggest, or have a start
// state that later logic builds on. Levels begin at 1, and the offer index begins at -1, below any
// valid list position. A save that lacks such a key would leave the loaded record with these
// values.
TEST(SaveRecords, NewRecordsStartWithTheirDocumentedValues) {
    EXPECT_EQ(Generator{}.level, 1);
    EXPECT_EQ(ExpeditionsManager{}.level, 1);
    EXPECT_EQ(OffersChain{}.currentOfferIndex, -1);
    EXPECT_EQ(Expedition{}.state, ExpeditionState::NotStarted);
    EXPECT_EQ(QuestData{}.state, QuestState::InProgress);
}

// A manager filled with records, written, read into a fresh manager the way a save file is read and
// written again, must give the same document.
struct RoundTripCase {
    std::string name;
    // (first document, document after reading it back)
    std::function<std::pair<OrderedJson, OrderedJson>()> run;
};

// Builds a case that does all its work when run is called. Name and callback are captured by
// value, since the table outlives the arguments. The name also labels the reader.
template <class T>
RoundTripCase RoundTrip(std::string name, std::function<void(T&)> fill) {
    return {name, [fill, name] {
                T original;
                fill(original);
                // Kept as the reference. The second document is written from the loaded object
                // alone, so whatever reading loses is missing from it.
                OrderedJson first = FieldWriter::WriteObject(original);
                T loaded;
                // Append mode adds to the lists it finds, so the target has to be a fresh object;
                // reading into a filled one would leave old and new elements together.
                FieldReader reader(name, FieldReader::Lists::Append);
                // Dumping and parsing repeats what a file does to the data. The parsed type sorts
                // its keys, so the reader has to find members by name and cannot lean on the order
                // in which they were written.
                reader.ReadObject(nlohmann::json::parse(first.dump()), loaded);
                return std::make_pair(first, FieldWriter::WriteObject(loaded));
            }};
}

// Stores a record under its id and repeats that id inside the record, because the file holds both
// the map key and the ID member and they must agree. Calling it again with the same id returns the
// existing record with its templateID overwritten. The reference lets the caller set further
// members.
template <class TRecord, class TManager>
TRecord& Put(TManager& manager, uint64_t id, uint64_t templateID) {
    TRecord& record = manager.datas[id];
    record.SetID(id);
    record.templateID = templateID;
    return record;
}

// Each fill gives members values away from their defaults, so that a value lost in reading changes
// the second document. Where a second record is added it is left mostly at its defaults, which
// checks that neighbours in one manager do not mix. Fractions such as 1.25, 3.5 and 0.75 are exact
// in binary, so float members cannot differ through rounding.
TEST(SaveRecords, FilledManagersSurviveAWriteReadWriteRoundTrip) {
    const std::vector<RoundTripCase> cases = {
        RoundTrip<LevelManager>("levels",
                                [](LevelManager& m) {
                                    // Larger than a signed 64-bit number can hold, and odd. Passed
                                    // through a double it would round to
                                    // 18'000'000'000'000'000'000 and lose the final 1, so it
                                    // survives only if ids stay unsigned 64-bit all the way.
                                    m.lastPlayedLevelTplID = 18'000'000'000'000'000'001ULL;
                                    LevelSlotData slot;
                                    slot.mapID = 501;
                                    slot.slotIndex = 3;
                                    slot.isBought = true;
                                    slot.buildingDataID = 77;
                                    slot.buildingTemplateID = 88;
                                    // The second slot is left at its defaults, so the list also
                                    // proves that an untouched entry is neither dropped nor merged
                                    // with its neighbour.
                                    m.levelSlotDatas = {slot, LevelSlotData{}};
                                    LevelData level;
                                    level.isUnlocked = true;
                                    level.slotBoughtCount = 4;
                                    level.SetID(501);
                                    m.levelDatas = {level};
                                }),
        RoundTrip<ResearchManager>("researches",
                                   [](ResearchManager& m) {
                                       auto& r = Put<Research>(m, 11, 11);
                                       r.level = 2;
                                       r.expPoints = 7;
                                       Put<Research>(m, 12, 12).level = 1;
                                   }),
        RoundTrip<ExpeditionsManager>("expeditions",
                                      [](ExpeditionsManager& m) {
                                          m.selectedExpeditionID = 21;
                                          m.level = 3;
                                          m.experience = 12.75;
                                          auto& e = Put<Expedition>(m, 21, 21);
                                          e.timestampStart = 1'700'000'000;
                                          e.timestampEnd = 1'700'000'100;
                                          e.globalResetTimestamp = 1'699'990'000;
                                          e.duration = 100;
                                          // The state is written as a whole number, as the shape
                                          // table shows, and must turn back into the same enum
                                          // value.
                                          e.state = ExpeditionState::ReadyForClaim;
                                          e.shipID = 31;
                                      }),
        RoundTrip<QuestsManager>("quests",
                                 [](QuestsManager& m) {
                                     QuestData quest;
                                     quest.SetID(1001);
                                     quest.questlineID = 41;
                                     quest.progress = 3.0;
                                     quest.state = QuestState::Calimable;
                                     m.activeQuests = {quest};
                                     QuestLine done;
                                     done.ID = 40;
                                     done.isCompleted = true;
                                     QuestLine current;
                                     current.ID = 41;
                                     // One finished line and one open line, so that isCompleted is
                                     // read for each entry and does not carry over from the one
                                     // before.
                                     m.questLines = {done, current};
                                     m.completedQuests = {1000, 999};
                                     m.currentQuestlineID = 41;
                                 }),
        RoundTrip<OffersManager>("offers",
                                 [](OffersManager& m) {
                                     m.offersChain.lastOfferShowedID = 51;
                                     m.offersChain.currentOfferID = 52;
                                     m.offersChain.timestampEnd = 1'700'003'600;
                                     m.offersChain.currentOfferIndex = 1;
                                     m.offersChain.currentOfferPurchased = true;
                                     Put<Offer>(m, 52, 52).boughtCounter = 2;
                                     // The one list of strings among these managers. The entries
                                     // are plain text and must come back unchanged, including the
                                     // dots and dashes.
                                     m.deliveredTransactions = {"local-1", "GPA.3300-1"};
                                 }),
        RoundTrip<LandManager>("lands",
                               [](LandManager& m) {
                                   auto& land = Put<LandData>(m, 61, 61);
                                   land.payedAmount.items = {{3, 12.5}, {4, 1.0}};
                                   // The second land has paid nothing, so an empty item list is
                                   // read next to a filled one.
                                   Put<LandData>(m, 62, 62).isUnlocked = true;
                               }),
        RoundTrip<GeneratorsManager>("generators",
                                     [](GeneratorsManager& m) {
                                         m.seen = {71, 72};
                                         // The id does not fit in 32 bits and differs from the
                                         // template id, unlike most cases here where both are
                                         // equal. Mixing up the two, or cutting the id short,
                                         // becomes visible.
                                         auto& g = Put<Generator>(m, 9'000'000'001ULL, 71);
                                         g.level = 2;
                                         g.isBought = true;
                                         g.productionTimer = 1.25f;
                                         g.producedAmount = 3.5;
                                         g.levelSlotIndex = 4;
                                         g.mapID = 501;
                                         g.motivationEndTimestamp = 1'700'000'300;
                                         g.inventory.items = {{3, 0.5}};
                                         // Each of the six stats gets its own pair of level and
                                         // added value, so a stat read into the wrong member
                                         // changes the second document.
                                         g.ProductionPerCycle = {1, 2.0};
                                         g.ProductionTime = {2, 3.0};
                                         g.Capacity = {3, 4.0};
                                         g.WorkerCount = {4, 5.0};
                                         g.WorkerSpeed = {5, 6.0};
                                         g.WorkerSentRate = {6, 0.5};
                                         // Slot 1 holds 0 and still has to come back as an entry;
                                         // a reader that skipped zero values would return two
                                         // slots instead of three. The slots travel as the text
                                         // keys "0", "1" and "2".
                                         g.barracks.units = {{0, 801}, {1, 0}, {2, 802}};
                                         g.IsPaused = true;
                                         // A second generator of the same template 71. Records are
                                         // told apart by id, so both must remain after loading.
                                         Put<Generator>(m, 9'000'000'002ULL, 71);
                                     }),
        RoundTrip<OfflineIncome>("offlineIncome",
                                 [](OfflineIncome& o) { o.lastTimeOnlineTimestamp = 1'700'000'000; }),
        RoundTrip<Shop>("shop",
                        [](Shop& s) {
                            s.usedAdGems = 3;
                            s.resetTimeStamp = 1'700'010'000;
                        }),
        RoundTrip<TutorialManager>("tutorial",
                                   [](TutorialManager& m) {
                                       auto& t = Put<TutorialData>(m, 81, 81);
                                       t.index = 17;
                                       t.currentStepProgress = 2.0;
                                       Put<TutorialData>(m, 82, 82).isCompleted = true;
                                   }),
        RoundTrip<AvatarManager>("avatars",
                                 [](AvatarManager& m) {
                                     m.selectedAvatarID = 91;
                                     Put<Avatar>(m, 91, 91).isBought = true;
                                     Put<Avatar>(m, 92, 92);
                                 }),
        RoundTrip<ShipManager>("ships",
                               [](ShipManager& m) {
                                   auto& s = Put<Ship>(m, 31, 31);
                                   s.amount = 2;
                                   s.expeditionID = 21;
                               }),
        RoundTrip<AchievementManager>("achievements",
                                      [](AchievementManager& m) {
                                          auto& a = Put<Achievement>(m, 101, 101);
                                          a.count = 42;
                                          a.level = 2;
                                      }),
        RoundTrip<PlayerExperience>("playerExperience",
                                    [](PlayerExperience& p) {
                                        p.initialThreshold = 100.0;
                                        p.multiplier = 1.5f;
                                        p.level = 3;
                                        p.currentExp = 130.5;
                                        p.currentThreshold = 800.0;
                                    }),
        RoundTrip<ChestManager>("chests",
                                [](ChestManager& m) {
                                    auto& c = Put<ChestData>(m, 111, 111);
                                    c.lastOpenedTimestamp = 1'700'000'000;
                                    c.nextFreeTimestamp = 1'700'021'600;
                                }),
        RoundTrip<UnitManager>("units",
                               [](UnitManager& m) {
                                   // Again an id beyond 32 bits with a different template, and a
                                   // second unit of the same kind below.
                                   auto& u = Put<UnitData>(m, 7'000'000'001ULL, 121);
                                   u.isDead = true;
                                   u.trainEndTimestamp = 1'700'000'060;
                                   u.stats = {120.0f, 15.0f, 2.5f, 1.25f, 3.0f};
                                   u.level = 4;
                                   u.isSpawned = true;  // not saved: it comes back false
                                   Put<UnitData>(m, 7'000'000'002ULL, 121);
                               }),
    };
    for (const auto& c : cases) {
        auto [first, second] = c.run();
        // Compares text rather than json values, so key order counts and 2 differs from 2.0, which
        // json equality would treat as the same number.
        EXPECT_EQ(first.dump(), second.dump()) << c.name;
    }
}

TEST(SaveRecords, ReadingASavedRecordRestoresEveryField) {
    // The round trip proves symmetry; this proves the values reach the members.
    GeneratorsManager original;
    auto& g = Put<Generator>(original, 5, 71);
    g.productionTimer = 0.75f;
    g.WorkerSentRate = {6, 0.5};
    g.barracks.units = {{2, 802}};
    g.IsPaused = true;
    // Set to a non-zero value on purpose: a 0 after loading then proves that the member was left
    // out of the file and not merely equal by chance.
    g.UsedWorkers = 2;
    original.seen = {71};

    GeneratorsManager loaded;
    FieldReader reader("save", FieldReader::Lists::Append);
    reader.ReadObject(nlohmann::json::parse(FieldWriter::WriteObject(original).dump()), loaded);
    // at() throws on a missing key, so the test stops here with a clear message if the record was
    // not loaded.
    ASSERT_EQ(loaded.datas.count(5), 1u);
    const Generator& back = loaded.datas.at(5);
    // The id is checked inside the record as well as through the map key, since the two are stored
    // separately in the file.
    EXPECT_EQ(back.ID(), 5u);
    EXPECT_EQ(back.templateID, 71u);
    EXPECT_FLOAT_EQ(back.productionTimer, 0.75f);
    EXPECT_EQ(back.WorkerSentRate.level, 6);
    EXPECT_DOUBLE_EQ(back.WorkerSentRate.upgradeAddedValue, 0.5);
    // Only slot 2 was filled, and the map must hold just that one: loading may not invent entries
    // for slots 0 and 1.
    EXPECT_EQ(back.barracks.units, (std::map<int32_t, uint64_t>{{2, 802}}));
    EXPECT_TRUE(back.IsPaused);
    EXPECT_EQ(back.UsedWorkers, 0) << "workers out are not saved";
    EXPECT_EQ(loaded.seen, std::vector<uint64_t>{71});
}

}  // namespace save_records_test
}  // namespace archipel
