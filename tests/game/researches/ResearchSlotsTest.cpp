/*
 * Drives the research windows of the shipped game and checks what their widgets hold: the tree's
 * nodes, the popup a node opens, and the panel with its upgrade rows. A typical test sets records
 * or held items, opens a window, lets frames run and compares texts, flags and visibility. Open
 * windows refresh on events, so a point added through AddExp() reaches them at once, while
 * ForceComplete() and direct writes to a record raise none. Several tests use such writes to bring
 * a research one point short of its end, then complete it through AddExp().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParticles.h"
#include "core/ui/WindowManager.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UIMaterialList.h"
#include "game/researches/UIReserachTreeSlot.h"
#include "game/researches/UIResearchPanel.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UIResearchTreePopup.h"
#include "game/researches/UIResearchUpgradeList.h"
#include "game/researches/UIResearchUpgradeSlot.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace research_slots_test {

constexpr uint64_t kPoints = content_ids::kResearchPoints;
// These ids belong to the shipped content, and the thresholds and prices expected below come from
// it too, so a content change can require new figures here.
constexpr uint64_t kFishingHut = 610111;
constexpr uint64_t kSawmill = 610112;
constexpr uint64_t kSmokehouse = 610121;
constexpr uint64_t kUpgradeLumberyard = 610201;
constexpr uint64_t kUpgradeQuarry = 610203;
constexpr uint64_t kWood = 110001;

// The shipped game with its research windows at hand.
class ResearchSlots : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the game has to stand before the
    // reference that asks for the window manager.
    testing::TestGame game;
    WindowManager& windows = *WindowManager::Instance();

    void SetUp() override { game.Frames(30); }

    ResearchManager& Researches() { return App::Player->researches; }
    UIResearchTreePanel& Tree() { return *windows.Get<UIResearchTreePanel>(); }
    UIReserachTreeSlot& Node(uint64_t research) {
        UIReserachTreeSlot* slot = Tree().SlotOf(research);
        EXPECT_NE(slot, nullptr) << research;
        return *slot;
    }
    void OpenTree() {
        ASSERT_TRUE(windows.Open(WindowID::ResearchTreePanel));
        game.Frames(30);
    }
    // Buys the slot only when it is not owned yet, so a test may name a slot the game starts with.
    void Build(int32_t slot, uint64_t kind) {
        auto& player = *App::Player;
        if (!player.levels.IsSlotBought(slot)) {
            ASSERT_TRUE(player.levels.BuyLevelSlot(slot, false));
        }
        ASSERT_TRUE(player.generators.Buy(kind, slot, false));
    }
    // The rows are built on opening, so buildings have to stand before this call for their
    // upgrades to be listed. The frames also let the opening slide run out, which the slide test
    // depends on.
    UIResearchPanel& OpenUpgrades() {
        EXPECT_TRUE(windows.Open(WindowID::ResearchPanel));
        game.Frames(30);
        return *windows.Get<UIResearchPanel>();
    }
};

// --- tree nodes

struct LockCase {
    const char* name;
    std::vector<uint64_t> completed;
    bool locked;
};

class TreeNodeLocks : public ResearchSlots, public ::testing::WithParamInterface<LockCase> {};

// The smokehouse's node requires the fishing hut's and the sawmill's nodes.
TEST_P(TreeNodeLocks, ANodeOpensOnlyOnceEveryRequiredNodeIsCompleted) {
    // The researches are completed before the tree opens, and the node is refreshed by hand below,
    // because a forced completion raises no event that would do it.
    for (uint64_t id : GetParam().completed) Researches().ForceComplete(id);
    OpenTree();
    UIReserachTreeSlot& node = Node(kSmokehouse);
    node.Refresh();
    const bool locked = GetParam().locked;
    EXPECT_EQ(node.IsLocked(), locked);
    EXPECT_EQ(node.objLocked, locked);
    EXPECT_FALSE(node.objCompleted);
    EXPECT_EQ(node.imagesMaterial, locked ? node.grayscaleMaterial : "") << "locked nodes are drawn grey";
    EXPECT_EQ(node.iconProducedItem.visible, !locked) << "the produced item shows on open nodes only";
    EXPECT_EQ(node.imgBiome.visible, !locked);
    EXPECT_EQ(node.txtProgress.text, "0/10");

    // The refusal is checked twice: in the returned result, whose reason names what is needed, and
    // in the popup staying closed after enough frames for it to open.
    const ActionResult tapped = node.OnClick();
    EXPECT_EQ(tapped.Ok(), !locked);
    game.Frames(30);
    EXPECT_EQ(windows.IsOpened(WindowID::ResearchTreePopup), !locked) << "a locked node ignores taps";
    if (locked) EXPECT_NE(tapped.Reason().find("Needs"), std::string::npos) << tapped.Reason();
    else EXPECT_EQ(windows.Get<UIResearchTreePopup>()->researchID, kSmokehouse);
}

// The middle case tells a rule that needs every required node from one that is content with a
// single one.
INSTANTIATE_TEST_SUITE_P(Cases, TreeNodeLocks,
                         ::testing::Values(LockCase{"NoneCompleted", {}, true},
                                           LockCase{"OneOfTwoCompleted", {kFishingHut}, true},
                                           LockCase{"BothCompleted", {kFishingHut, kSawmill}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResearchSlots, ANodeFollowsItsOwnPointsAndTheCompletionOfOthers) {
    OpenTree();
    UIReserachTreeSlot& hut = Node(kFishingHut);
    UIReserachTreeSlot& smokehouse = Node(kSmokehouse);
    App::Player->inventory.SetAmount(kPoints, 20);
    ASSERT_TRUE(Researches().AddExp(kFishingHut, 1, true));
    EXPECT_EQ(hut.txtProgress.text, "1/3") << "refreshed on its own points";

    Researches().ForceComplete(kSawmill);
    // The fishing hut is still missing, so the node stays locked. The field isLocked holds the
    // state of the last refresh, unlike IsLocked(), which follows the records at once.
    EXPECT_TRUE(smokehouse.isLocked);
    // This leaves the research one point short of its end. The last point goes through AddExp()
    // because its event is what refreshes the smokehouse node, by then with both requirements
    // completed.
    Researches().datas.at(kFishingHut).level = 1;
    Researches().datas.at(kFishingHut).expPoints = 4;
    ASSERT_TRUE(Researches().AddExp(kFishingHut, 1, true));
    ASSERT_TRUE(Researches().IsCompleted(kFishingHut));
    EXPECT_TRUE(hut.objCompleted);
    EXPECT_FALSE(smokehouse.isLocked) << "refreshed when another node completes";
    EXPECT_FALSE(smokehouse.objLocked);
}

// A layout that names a node it does not have keeps the links it can resolve: the node still
// waits for those, and the broken link is reported instead of locking it for ever.
TEST_F(ResearchSlots, ARequiredNodeTheLayoutLacksIsSkippedAndTheOthersStillLock) {
    // The new node is created under the same parent as the shipped ones, so that the name
    // FishingHut can be found among its neighbours.
    engine::GameObject* treeObject = Node(kSmokehouse).gameObject().Parent();
    ASSERT_NE(treeObject, nullptr);
    auto& object = game.Engine().CreateObject("Broken", treeObject);
    auto& node = object.AddComponent<UIReserachTreeSlot>();
    node.Load({{"researchTpl", kSmokehouse}, {"requiredReseraches", {"Nowhere", "FishingHut"}}});
    ASSERT_EQ(node.RequiredNodes().size(), 1u);
    EXPECT_TRUE(node.IsLocked());
    // No refresh follows: IsLocked() works out its answer from the records on each call. Had the
    // name Nowhere been kept as a requirement, the node could never open.
    Researches().ForceComplete(kFishingHut);
    EXPECT_FALSE(node.IsLocked());
}

// --- the popup

struct FewCase {
    const char* name;
    double owned;
    bool fewEnabled;
    // Brown when no point is held, green as soon as there is one. Only the look changes, as the
    // button can be pressed in either state.
    ButtonType addOneStyle;
};

class PopupButtons : public ResearchSlots, public ::testing::WithParamInterface<FewCase> {};

// The fishing hut needs 3 points: the few amount is never below 10, so 10 must be held.
TEST_P(PopupButtons, UseFewNeedsTheFewAmountHeldAndUseOneShowsWhetherAnyIsHeld) {
    // Set before the popup opens, so its buttons are drawn from this amount.
    App::Player->inventory.SetAmount(kPoints, GetParam().owned);
    OpenTree();
    ASSERT_TRUE(Node(kFishingHut).OnClick());
    game.Frames(30);
    auto& popup = *windows.Get<UIResearchTreePopup>();
    ASSERT_NE(popup.BtnAddOne(), nullptr);
    ASSERT_NE(popup.BtnAddFew(), nullptr);
    EXPECT_EQ(popup.BtnAddOne()->txtValue.text, "Use <sprite=4> 1");
    EXPECT_EQ(popup.BtnAddOne()->type, GetParam().addOneStyle);
    EXPECT_TRUE(popup.BtnAddOne()->interactable) << "pressed without points it explains why";
    EXPECT_EQ(popup.BtnAddFew()->txtValue.text, "Use <sprite=4> 10");
    EXPECT_EQ(popup.BtnAddFew()->interactable, GetParam().fewEnabled);
    // 3 missing points at 10 each make 30.
    EXPECT_EQ(popup.btnFill->txtValue.text, "Fill <sprite=2> 30");
    EXPECT_EQ(popup.Press("AddFew").status == PressStatus::Pressed, GetParam().fewEnabled);
}

// The 4 points of the middle case are enough for a single one but not for the few amount of 10, so
// the two buttons differ there.
INSTANTIATE_TEST_SUITE_P(Cases, PopupButtons,
                         ::testing::Values(FewCase{"NoneHeld", 0, false, ButtonType::Brown},
                                           FewCase{"FewerThanTen", 4, false, ButtonType::Green},
                                           FewCase{"TenHeld", 12, true, ButtonType::Green}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResearchSlots, ThePopupShowsTheUnlockAreaForUnlockResearchesOnly) {
    auto& popup = *windows.Get<UIResearchTreePopup>();
    popup.Set(kFishingHut);
    EXPECT_TRUE(popup.unlockBuildingContent);
    // rfind() with position 0 can match only at the start of the text, so this checks that it
    // begins with a plus sign.
    EXPECT_EQ(popup.txtPopoulation.text.rfind("+", 0), 0u) << popup.txtPopoulation.text;
    EXPECT_FALSE(popup.producedItem.sprite.empty());
    EXPECT_EQ(popup.txtProgress.text, "0/3");

    // The same popup is given another research, so whatever the unlock research filled in has to
    // be cleared and not just left unset.
    popup.Set(kUpgradeLumberyard);
    EXPECT_FALSE(popup.unlockBuildingContent);
    EXPECT_TRUE(popup.txtPopoulation.text.empty());
}

// Completed by points that did not come through its buttons (the console, a fill elsewhere), the
// research still announces its building, and the buttons go.
TEST_F(ResearchSlots, ThePopupAnnouncesTheBuildingHoweverTheResearchCompletes) {
    OpenTree();
    ASSERT_TRUE(Node(kFishingHut).OnClick());
    game.Frames(30);
    auto& popup = *windows.Get<UIResearchTreePopup>();
    ASSERT_TRUE(popup.BtnAddOne()->gameObject().ActiveSelf());
    // The popup is already open and does not notice these writes; the AddExp() call below supplies
    // the event it reacts to.
    Researches().datas.at(kFishingHut).level = 1;
    Researches().datas.at(kFishingHut).expPoints = 4;
    ASSERT_TRUE(Researches().AddExp(kFishingHut, 1, false));
    EXPECT_FALSE(popup.BtnAddOne()->gameObject().ActiveSelf());
    EXPECT_FALSE(popup.BtnAddFew()->gameObject().ActiveSelf());
    EXPECT_FALSE(popup.btnFill->gameObject().ActiveSelf());
    game.Frames(30);
    EXPECT_TRUE(windows.IsOpened(WindowID::NewBuildingInfoPopup));
    EXPECT_TRUE(popup.Display().buttons.empty());
}

// --- the upgrade list and its slots

TEST_F(ResearchSlots, AnUpgradeRowShowsLevelProductionBonusAndMaterialsOnce) {
    Build(1, 400001);  // lumberyard
    App::Player->inventory.SetAmount(kPoints, 10);
    App::Player->inventory.AddItem(kWood, 2);
    UIResearchPanel& panel = OpenUpgrades();
    ASSERT_NE(panel.list.Get(), nullptr);
    UIResearchUpgradeSlot* slot = panel.list->GetSlotByID(kUpgradeLumberyard);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->txtTitle.text, "Lumberyard");
    EXPECT_EQ(slot->txtLevelProgress.text, "Exp 0/5");
    EXPECT_EQ(slot->txtLevelValue.text, "1");
    EXPECT_TRUE(slot->upgradeContentObj);
    // The next figure of 2 against the present 1 is the +100% shown as the bonus.
    EXPECT_EQ(slot->txtProdIPSNex.text, "2");
    EXPECT_EQ(slot->txtBonusValuePct.text, "Base Income <color=#B7F52F>+100%</color>");
    ASSERT_EQ(slot->icons.size(), 3u);
    EXPECT_TRUE(slot->icons[0].icon.visible);
    EXPECT_EQ(slot->icons[0].item, kWood);
    EXPECT_EQ(slot->icons[0].amount.text, "2");
    EXPECT_FALSE(slot->icons[1].icon.visible) << "icons without a material are hidden";
    EXPECT_FALSE(slot->icons[2].icon.visible);
    EXPECT_EQ(slot->btnBuy->txtValue.text, "<sprite=4> 2");
    EXPECT_TRUE(slot->btnBuy->interactable);

    // Only the lumberyard has been built by this test, so one section with one row is expected.
    // Display() repeats the row as text, where the figure must not appear twice.
    const WindowDisplay shown = panel.Display();
    ASSERT_EQ(shown.sections.size(), 1u);
    ASSERT_EQ(shown.sections[0].rows.size(), 1u);
    const std::string& detail = shown.sections[0].rows[0].detail;
    EXPECT_NE(detail.find("Level 1  \u00b7  Production"), std::string::npos) << detail;
    EXPECT_EQ(detail.find("Level 1 1"), std::string::npos) << "the figure once: " << detail;
    EXPECT_NE(detail.find("1 \u2192 2"), std::string::npos) << detail;
    EXPECT_NE(shown.text.find("Held:"), std::string::npos) << shown.text;
}

TEST_F(ResearchSlots, ASlotSlidesInWhenItGetsAnotherResearchAndTheEffectPlaysOnABoughtPoint) {
    Build(1, 400001);  // lumberyard
    // The quarry has to stand as well: its upgrade is assigned to the row below, and a row whose
    // kind is not built is hidden instead of sliding.
    Build(0, 400002);  // quarry
    App::Player->inventory.SetAmount(kPoints, 10);
    App::Player->inventory.AddItem(kWood, 2);
    UIResearchPanel& panel = OpenUpgrades();
    UIResearchUpgradeSlot* slot = panel.list->GetSlotByID(kUpgradeLumberyard);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->content.Get(), nullptr);
    EXPECT_FALSE(slot->IsSliding()) << "the opening's slide is over";
    const float rest = slot->localPos.x;
    EXPECT_FLOAT_EQ(slot->content->transform().localPosition.x, rest);

    // Given another research, it starts 100 to the right and is back within 0.3 s.
    slot->Assign(&Researches().datas.at(kUpgradeQuarry));
    // Assign() changes the research and Set() draws it. The offset is there straight after Set(),
    // before a frame has run.
    slot->Set();
    EXPECT_FLOAT_EQ(slot->content->transform().localPosition.x, rest + UIResearchUpgradeSlot::kSlideDistance);
    EXPECT_TRUE(slot->IsSliding());
    // After 10 frames the row is still on its way; the 12 that follow take it past the 0.3 s.
    game.Frames(10);
    EXPECT_LT(slot->content->transform().localPosition.x, rest + UIResearchUpgradeSlot::kSlideDistance);
    game.Frames(12);
    EXPECT_FALSE(slot->IsSliding());
    EXPECT_FLOAT_EQ(slot->content->transform().localPosition.x, rest);
    EXPECT_TRUE(slot->gameObject().ActiveSelf());

    // A research of a kind that stands nowhere here hides the whole row.
    slot->Assign(&Researches().datas.at(610204));  // the fishing hut's upgrade
    slot->Set();
    EXPECT_FALSE(slot->gameObject().ActiveSelf());
    EXPECT_FALSE(slot->IsSliding());

    // The list is rebuilt on the point bought; the row keeps its research, so no slide.
    panel.list->SetupList(true);
    // The row is looked up again because the rebuild may place the research in another slot. The
    // frames after it let the slide of that new assignment finish, so the later check sees only
    // the purchase.
    slot = panel.list->GetSlotByID(kUpgradeLumberyard);
    ASSERT_NE(slot, nullptr);
    game.Frames(30);
    auto* fx = slot->fxUpgrade.Get();
    ASSERT_NE(fx, nullptr);
    const int32_t plays = fx->playCount;
    // A point costs 2 research points and 2 wood here, and just 2 wood are held. This press uses
    // up the wood but leaves 8 of the 10 points, so the next one fails for want of wood alone.
    ASSERT_EQ(panel.Press("Buy", {"upgrade_lumberyard"}).status, PressStatus::Pressed);
    EXPECT_EQ(fx->playCount, plays + 1);
    EXPECT_FALSE(slot->IsSliding()) << "a refresh of the same research does not slide";
    EXPECT_EQ(slot->txtLevelProgress.text, "Exp 1/5");
    // No wood left: the next point is refused and plays nothing.
    EXPECT_NE(panel.Press("Buy", {"upgrade_lumberyard"}).status, PressStatus::Pressed);
    EXPECT_EQ(fx->playCount, plays + 1);
    EXPECT_FALSE(slot->btnBuy->interactable) << "refreshed on the items spent";
}

// Follows the flag through one cycle: it is set before the first build, cleared once opening has
// built the list, and set again after closing. While it is cleared, a rebuild keeps the rows in
// their places.
TEST_F(ResearchSlots, TheListSortsWhenOpenedAndFreezesTheOrderWhileOpen) {
    auto& list = *windows.Get<UIResearchPanel>()->list;
    EXPECT_TRUE(list.useSorting) << "true until the list is first built";
    UIResearchPanel& panel = OpenUpgrades();
    EXPECT_FALSE(panel.list->useSorting) << "built on opening, then frozen";
    windows.Close(panel, true);
    game.Frames(30);
    EXPECT_TRUE(panel.list->useSorting) << "closed, it sorts again next time";
}

TEST_F(ResearchSlots, ThePanelShakesWhenAResearchCompletesWhileItIsOpen) {
    auto& panel = *windows.Get<UIResearchPanel>();
    Researches().datas.at(kFishingHut).level = 1;
    Researches().datas.at(kFishingHut).expPoints = 4;
    App::Player->inventory.SetAmount(kPoints, 5);
    // This completion does raise its event, so the check shows that a closed panel ignores it.
    ASSERT_TRUE(Researches().AddExp(kFishingHut, 1, true));
    EXPECT_FALSE(panel.IsShaking()) << "closed, nothing shakes";

    OpenUpgrades();
    // Taken after the opening frames, so it is the settled position that the shake has to return
    // to.
    const engine::Vec3 rest = panel.transform().localPosition;
    Researches().ForceComplete(kSawmill);
    EXPECT_FALSE(panel.IsShaking()) << "a forced completion raises no event";
    // One point short of the end again, so the single AddExp() below completes the research and
    // raises the event that the forced completions do not.
    Researches().datas.at(kSmokehouse).level = 1;
    Researches().datas.at(kSmokehouse).expPoints = 14;
    Researches().ForceComplete(kFishingHut);
    ASSERT_TRUE(Researches().AddExp(kSmokehouse, 1, true));
    ASSERT_TRUE(Researches().IsCompleted(kSmokehouse));
    EXPECT_TRUE(panel.IsShaking());
    game.Frames(5);
    const engine::Vec3 moved = panel.transform().localPosition;
    EXPECT_TRUE(moved.x != rest.x || moved.y != rest.y) << "it moves while it shakes";
    game.Frames(20);  // past 0.25 s
    EXPECT_FALSE(panel.IsShaking());
    // The exact resting position has to come back, or every further shake would shift the panel a
    // little more.
    EXPECT_FLOAT_EQ(panel.transform().localPosition.x, rest.x);
    EXPECT_FLOAT_EQ(panel.transform().localPosition.y, rest.y);
}

TEST_F(ResearchSlots, TheMaterialListShowsItsItemsWithTheAmountsHeld) {
    App::Player->inventory.SetAmount(kPoints, 7);
    UIResearchPanel& panel = OpenUpgrades();
    UIMaterialList* materials = panel.materials.Get();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->icons.size(), materials->items.size());
    ASSERT_FALSE(materials->icons.empty());
    EXPECT_EQ(materials->icons[0].item, kPoints);
    EXPECT_EQ(materials->icons[0].amount.text, "7");
    // No frame runs and nothing is reopened before the next check, so the list has to react to the
    // inventory change itself.
    App::Player->inventory.SetAmount(kPoints, 3);
    EXPECT_EQ(materials->icons[0].amount.text, "3");
}

}  // namespace research_slots_test
}  // namespace archipel
