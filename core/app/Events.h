/*
 * Declares the game's events as static slots of one struct, so a part that raises an event and a
 * part that listens to it share this header and need not know each other. Raise calls the handlers
 * directly and returns when they have run, so an argument passed by reference is only borrowed for
 * that time. Each slot enters the program-wide list when it is constructed, which is how ClearAll
 * reaches it without naming it; a new event needs just one more line here.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "core/common/WindowIDDeclaration.h"

namespace archipel {

// Game types named by the hub, declared here so that the hub depends on none of them.
class WorkerController;
// A declaration is enough because the slots use these types only as references. A file that raises
// such an event needs the full type, since the journal looks for members such as ID() when it
// describes the argument.
class LandData;
class Item;
struct ItemAmount;
class StackData;
class Generator;
class GeneratorComponent;
class GeneratorSlot;
class QuestData;
class QuestLine;
class UnitController;
class ChestData;
// The fixed underlying type lets the enum be passed by value without its definition, which must
// name the same int32_t.
enum class MiniRewardType : int32_t;

// The event hub: one slot per game event. Parts announce changes by raising a slot; listeners
// subscribe while they are active.
struct Events {
    using Finger = engine::Finger;
    using Vec3 = engine::Vec3;
    using RaycastHit = engine::RaycastHit;

    // input and world taps
    static inline Event<const Finger&> OnInputTap{"OnInputTap"};
    // The string is what Name() returns and what the journal records. The compiler does not
    // compare it with the member's name, so a rename has to change both.
    static inline Event<bool> OnInputBlocked{"OnInputBlocked"};
    // An empty argument list means that handlers take no parameters and the journal stores null.
    static inline Event<> OnFingerMoving{"OnFingerMoving"};
    // The journal writes a point as an array, so a tap at x = 1, y = 2, z = 3 appears as [1, 2,
    // 3].
    static inline Event<const Vec3&> OnWaterTapped{"OnWaterTapped"};
    static inline Event<const Vec3&> OnTerrainTapped{"OnTerrainTapped"};
    static inline Event<const Vec3&> OnNothingTapped{"OnNothingTapped"};
    static inline Event<const RaycastHit&> OnMapTapped{"OnMapTapped"};
    // The reference is not const: a handler may change the object, and the handlers after it see
    // the change.
    static inline Event<WorkerController&> OnNPCTapped{"OnNPCTapped"};
    static inline Event<> OnSafeAreaChanged{"OnSafeAreaChanged"};

    // application and time
    static inline Event<bool> OnAppPaused{"OnAppPaused"};
    // Handlers run inside the frame that raises the event, so slow work in one of them lengthens
    // that frame.
    static inline Event<> OnEverySecond{"OnEverySecond"};
    static inline Event<> OnGlobalReset{"OnGlobalReset"};
    static inline Event<> OnLanguageChanged{"OnLanguageChanged"};
    static inline Event<> OnUserConsentChanged{"OnUserConsentChanged"};
    // A raise is not repeated for late subscribers. A listener that subscribes afterwards has to
    // read the current state itself.
    static inline Event<> OnScenesLoaded{"OnScenesLoaded"};

    // islands, slots and lands
    static inline Event<> OnLevelLoaded{"OnLevelLoaded"};
    static inline Event<> OnLevelAnimationStarted{"OnLevelAnimationStarted"};
    static inline Event<> OnLevelAnimationComplete{"OnLevelAnimationComplete"};
    static inline Event<> OnFirstLevelAnimationComplete{"OnFirstLevelAnimationComplete"};
    // Handlers should take the full 64 bits. One with a 32-bit unsigned parameter still compiles,
    // but would receive 4294967297 as 1.
    static inline Event<uint64_t> OnLevelUnlocked{"OnLevelUnlocked"};
    static inline Event<int32_t> OnLevelSlotBought{"OnLevelSlotBought"};
    static inline Event<LandData&> OnLandUnlocked{"OnLandUnlocked"};
    static inline Event<> OnBuildingModeChanged{"OnBuildingModeChanged"};

    // items and storage
    static inline Event<uint64_t> OnItemChanged{"OnItemChanged"};
    static inline Event<uint64_t> OnNewItemAdded{"OnNewItemAdded"};
    static inline Event<Item&> OnItemAddedToStack{"OnItemAddedToStack"};
    // The item must stay alive until Raise returns, even though it has left the stack, because
    // handlers receive the object itself.
    static inline Event<Item&> OnItemRemovedFromStack{"OnItemRemovedFromStack"};
    // Both arguments have the same type, so swapping them compiles; the raiser and the handlers
    // have to agree on the order.
    static inline Event<const ItemAmount&, const ItemAmount&> OnItemExchanged{"OnItemExchanged"};
    static inline Event<uint64_t> OnItemUpgraded{"OnItemUpgraded"};
    static inline Event<uint64_t> OnNotEnough{"OnNotEnough"};
    static inline Event<StackData&> OnStackUpgraded{"OnStackUpgraded"};

    // production buildings and workers
    static inline Event<Generator&> OnGeneratorBought{"OnGeneratorBought"};
    static inline Event<Generator&> OnGeneratorChanged{"OnGeneratorChanged"};
    // The raiser has to keep the generator alive until the last handler has run.
    static inline Event<Generator&> OnGeneratorSold{"OnGeneratorSold"};
    static inline Event<Generator&> OnGeneratorPaused{"OnGeneratorPaused"};
    static inline Event<Generator&> OnGeneratorMotivated{"OnGeneratorMotivated"};
    static inline Event<Generator&> OnGeneratorInventoryChanged{"OnGeneratorInventoryChanged"};
    static inline Event<GeneratorComponent&> OnGeneratorProducedItem{"OnGeneratorProducedItem"};
    static inline Event<GeneratorSlot&> OnGeneratorTapped{"OnGeneratorTapped"};
    static inline Event<Generator&> OnGeneratorUpgraded{"OnGeneratorUpgraded"};
    static inline Event<Generator&> OnGeneratorSubLevelIncreased{"OnGeneratorSubLevelIncreased"};
    static inline Event<GeneratorSlot&> OnGeneratorSelected{"OnGeneratorSelected"};
    // Raises can nest: if a handler of OnGeneratorSelected raises this event, the handlers here
    // finish before the remaining ones of the outer raise run.
    static inline Event<GeneratorSlot&> OnGeneratorDeselected{"OnGeneratorDeselected"};
    static inline Event<GeneratorComponent&> OnGeneratorCreated{"OnGeneratorCreated"};
    static inline Event<> OnPrestigeUpgraded{"OnPrestigeUpgraded"};
    static inline Event<GeneratorSlot&> OnWorkerSent{"OnWorkerSent"};
    static inline Event<Generator&> OnWorkerArrived{"OnWorkerArrived"};
    static inline Event<> OnNPCIdeaClaimed{"OnNPCIdeaClaimed"};
    static inline Event<> OnOfflineIncomeChanged{"OnOfflineIncomeChanged"};

    // ships and expeditions
    static inline Event<> OnShipsChanged{"OnShipsChanged"};
    // The expedition events are separate slots with the same argument type, so a listener
    // interested in several needs one subscription for each.
    static inline Event<uint64_t> OnExpeditionStarted{"OnExpeditionStarted"};
    static inline Event<uint64_t> OnExpeditionEnded{"OnExpeditionEnded"};
    static inline Event<uint64_t> OnExpeditionCompleted{"OnExpeditionCompleted"};
    static inline Event<uint64_t> OnExpeditionSkipped{"OnExpeditionSkipped"};
    static inline Event<> OnDockUpgraded{"OnDockUpgraded"};

    // research
    static inline Event<uint64_t> OnResearchExpAdded{"OnResearchExpAdded"};
    static inline Event<uint64_t> OnResearchComplete{"OnResearchComplete"};
    static inline Event<uint64_t> OnResearchLevelUp{"OnResearchLevelUp"};

    // quests and tutorial
    static inline Event<> OnQuestsUpdated{"OnQuestsUpdated"};
    static inline Event<QuestData&> OnQuestCompleted{"OnQuestCompleted"};
    static inline Event<QuestLine&> OnQuestlineCompleted{"OnQuestlineCompleted"};
    static inline Event<> OnQuestGoClicked{"OnQuestGoClicked"};
    static inline Event<> OnTutorialStarted{"OnTutorialStarted"};
    static inline Event<> OnTutorialCompleted{"OnTutorialCompleted"};
    static inline Event<> OnTutorialStepSkipped{"OnTutorialStepSkipped"};

    // units, arena and mini-games
    static inline Event<uint64_t> OnUnitStatusChanged{"OnUnitStatusChanged"};
    static inline Event<UnitController&> OnUnitSpawned{"OnUnitSpawned"};
    static inline Event<UnitController&> OnUnitKilled{"OnUnitKilled"};
    static inline Event<UnitController&> OnUnitResurrected{"OnUnitResurrected"};
    // A literal passed to Raise becomes a temporary string that lives only until the call ends, so
    // a handler that keeps the name must copy it.
    static inline Event<const std::string&> OnMiniGameStarted{"OnMiniGameStarted"};
    static inline Event<const std::string&> OnMiniGameEnded{"OnMiniGameEnded"};
    static inline Event<> OnMonsterKilled{"OnMonsterKilled"};
    static inline Event<const Vec3&> OnCocoSliceHit{"OnCocoSliceHit"};
    static inline Event<> OnCocoGameEnd{"OnCocoGameEnd"};

    // rewards and shop
    static inline Event<ChestData&> OnChestOpened{"OnChestOpened"};
    // The journal stores the enum as its number, not as its name.
    static inline Event<MiniRewardType> OnMiniRewardFound{"OnMiniRewardFound"};
    static inline Event<> OnFreeHCCollected{"OnFreeHCCollected"};
    static inline Event<> OnOffersChanged{"OnOffersChanged"};
    static inline Event<> OnOfferPurchaseStarted{"OnOfferPurchaseStarted"};
    static inline Event<> OnOfferPurchaseEnded{"OnOfferPurchaseEnded"};
    static inline Event<uint64_t> OnOfferPurchased{"OnOfferPurchased"};
    static inline Event<> OnRewardedAdStatusChanged{"OnRewardedAdStatusChanged"};

    // progression
    static inline Event<> OnAchivementChanged{"OnAchivementChanged"};
    static inline Event<> OnAvatarChanged{"OnAvatarChanged"};
    static inline Event<int32_t> OnPlayerLevelUp{"OnPlayerLevelUp"};

    // windows
    static inline Event<WindowID> OnWindowOpen{"OnWindowOpen"};
    // The identifier is passed by value, so a handler may keep it after the raise.
    static inline Event<WindowID> OnWindowClosed{"OnWindowClosed"};
    static inline Event<WindowID> OnWindowChanged{"OnWindowChanged"};

    // Empties every slot (a new run starts with no listeners).
    static void ClearAll();
};

}  // namespace archipel
