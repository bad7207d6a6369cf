/*
 * Tests the rules by which the window manager opens, closes, stacks, hides and restores windows.
 * Most tests share one standard scene, drive the manager by id, and compare three things: the open
 * list in opening order, the recorded events, and the draw order with the shared popup background.
 * The hard cases are windows that close or reopen each other from inside a running close, where
 * each closing must be announced once and the panel count must stay right. The later tests cover
 * opening requirements, from a hand-made gate to the registered kinds, and the errors for badly
 * authored window fields.
 */
#include <gtest/gtest.h>

#include "core/items/RequirementKinds.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/WindowTween.h"
#include "engine/Log.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace window_manager_test {

using namespace uitest;
using ID = WindowID;
using Lines = std::vector<std::string>;

// Two HUD widgets up, two panels, three popups (one closes on a background tap).
json StandardWindows() {
    // The order matters: the two widgets are active from the start, so they head the open list in
    // this order in the tests below.
    return json::array({
        Window("MainContainer", "Widget", {}, true),
        Window("BottomMenuCollection", "Widget", {}, true),
        Window("ShopPanel", "Panel"),
        Window("ResearchTreePanel", "Panel"),
        Window("StackPopup", "Popup"),
        Window("RewardPopup", "Popup"),
        Window("ConfirmPopup", "Popup", {{"closeOnPopupBGTapped", true}}),
    });
}

class WindowStacking : public UISceneTest {
protected:
    // Each test gets its own fixture object and scene, so changes to a window's rules do not carry
    // over to the next test.
    void SetUp() override { manager = &Build(StandardWindows()); }
    WindowManager* manager = nullptr;
};

TEST_F(WindowStacking, RegistrationTakesEveryWindowAndTheActiveOnesAsOpen) {
    EXPECT_EQ(manager->windows.size(), 7u);
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::MainContainer, ID::BottomMenuCollection}));
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    EXPECT_FALSE(manager->IsPopupBGShown());
    // Find takes a name in any case or the number as text. Settings is a valid id but has no
    // window in this scene, so it gives null.
    EXPECT_EQ(manager->Find("stackpopup"), &W(ID::StackPopup));
    EXPECT_EQ(manager->Find("14"), &W(ID::StackPopup));
    EXPECT_EQ(manager->Find("Settings"), nullptr);
}

TEST_F(WindowStacking, APanelClosesTheOpenPanelAndPopupButNotTheWidgets) {
    ASSERT_TRUE(manager->Open(ID::ResearchTreePanel));
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    EXPECT_TRUE(manager->IsPopupBGShown());
    // Take also empties the record, so the next comparison sees just what follows.
    events.Take();

    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::MainContainer, ID::BottomMenuCollection, ID::ShopPanel}));
    EXPECT_FALSE(Active(ID::StackPopup));
    EXPECT_FALSE(Active(ID::ResearchTreePanel));
    EXPECT_TRUE(Active(ID::MainContainer));
    // The count went up for ResearchTreePanel, down when it was closed, and up again for
    // ShopPanel.
    EXPECT_EQ(manager->OpenedPanelsCount(), 1);
    EXPECT_FALSE(manager->IsPopupBGShown());
    // Topmost first, each closing announced before the opening.
    EXPECT_EQ(events.Take(), (Lines{"closed:StackPopup", "changed:StackPopup", "closed:ResearchTreePanel",
                                    "changed:ResearchTreePanel", "open:ShopPanel", "changed:ShopPanel"}));
}

TEST_F(WindowStacking, PopupsShareTheBackgroundAndTheTopmostIsDrawnLast) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    EXPECT_TRUE(manager->IsPopupBGShown());
    auto order = DrawOrder();
    // Guards the step back of two from the end below.
    ASSERT_GE(order.size(), 3u);
    // The background sits directly beneath the topmost popup, so it also covers StackPopup, which
    // is still open.
    EXPECT_EQ((Lines{order.end() - 2, order.end()}), (Lines{"PopupBG", "RewardPopup"}));

    // The background stays as long as one popup is open and goes with the last one.
    manager->Close(ID::RewardPopup);
    EXPECT_TRUE(manager->IsPopupBGShown());
    EXPECT_EQ(DrawOrder().back(), "StackPopup");

    manager->Close(ID::StackPopup);
    EXPECT_FALSE(manager->IsPopupBGShown());
    EXPECT_EQ(manager->GetOpenedWindows().size(), 2u);
}

TEST_F(WindowStacking, APopupThatClosesAnotherPopupStaysOnTopOfTheRemainingOne) {
    // Opening ConfirmPopup also closes RewardPopup, a step that on its own would bring StackPopup
    // to the top, as in the test above. The new popup and the background must still end up last in
    // the draw order.
    W(ID::ConfirmPopup).requiresClosed = {ID::RewardPopup};
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    ASSERT_TRUE(manager->Open(ID::ConfirmPopup));
    EXPECT_EQ(Opened().back(), ID::ConfirmPopup);
    EXPECT_FALSE(Active(ID::RewardPopup));
    auto order = DrawOrder();
    EXPECT_EQ((Lines{order.end() - 2, order.end()}), (Lines{"PopupBG", "ConfirmPopup"}));
    EXPECT_TRUE(manager->IsPopupBGShown());
}

TEST_F(WindowStacking, RequiredClosedWindowsCloseAndOnlyTheRestoreListComesBack) {
    auto& popup = W(ID::RewardPopup);
    // Windows in either list are closed when the popup opens, but they differ afterwards: those in
    // requiresClosed stay closed, those in windowsToRestoreIfClosed come back.
    popup.requiresClosed = {ID::MainContainer};
    popup.windowsToRestoreIfClosed = {ID::BottomMenuCollection};

    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::RewardPopup}));
    // The record holds both windows, the one from the restore list first.
    EXPECT_EQ(popup.closedWindows, (std::vector<ID>{ID::BottomMenuCollection, ID::MainContainer}));

    manager->Close(ID::RewardPopup);
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::BottomMenuCollection}));
    EXPECT_TRUE(Active(ID::BottomMenuCollection));
    EXPECT_FALSE(Active(ID::MainContainer));
    // The record is emptied on closing, so the next opening starts a new one.
    EXPECT_TRUE(popup.closedWindows.empty());
}

TEST_F(WindowStacking, RefusedOpeningsChangeNothing) {
    manager->BlockOpening = true;
    EXPECT_FALSE(manager->Open(ID::StackPopup));
    EXPECT_FALSE(Active(ID::StackPopup));
    manager->BlockOpening = false;

    EXPECT_TRUE(manager->Open(ID::StackPopup));
    events.Take();
    EXPECT_FALSE(manager->Open(ID::StackPopup)) << "already open";
    EXPECT_TRUE(events.Take().empty());

    // Cleared so that the last log line can come only from the opening below.
    engine::EngineLog::Clear();
    EXPECT_FALSE(manager->Open(ID::Settings)) << "not in the scene";
#ifdef ARCHIPEL_DEV_BUILD
    // The message is checked in development builds only; the refusal itself holds in all builds.
    auto log = engine::EngineLog::Last(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "No window with id: Settings");
#endif
    manager->Close(ID::Settings, true);
    EXPECT_TRUE(events.Take().empty()) << "an unknown id closes silently";
}

TEST_F(WindowStacking, ToggleOpensAClosedWindowAndClosesAnOpenOne) {
    manager->Toggle(ID::ShopPanel);
    EXPECT_TRUE(manager->IsOpened(ID::ShopPanel));
    manager->Toggle(ID::ShopPanel);
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));
    EXPECT_FALSE(Active(ID::ShopPanel));
    // Works the same for a widget that was open from the start and was never opened through the
    // manager.
    manager->Toggle(ID::MainContainer);
    EXPECT_FALSE(manager->IsOpened(ID::MainContainer));
}

TEST_F(WindowStacking, ClosingAClosedPanelAnnouncesButNeverCountsBelowZero) {
    // The panel is not open, yet this close still raises both events. The panel count must not
    // follow the events, or it would drop to -1 here.
    manager->Close(ID::ShopPanel, true);
    EXPECT_EQ(events.Take(), (Lines{"closed:ShopPanel", "changed:ShopPanel"}));
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);

    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    EXPECT_EQ(manager->OpenedPanelsCount(), 1);
    manager->Close(ID::ShopPanel);
    // The count went from 1 to 0 with the first close; this second close and the list below must
    // leave it there.
    manager->Close(ID::ShopPanel);
    manager->CloseWindows({ID::ShopPanel, ID::ResearchTreePanel});
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    EXPECT_FALSE(manager->IsAnyTypeOpened(WindowType::Panel));
}

TEST_F(WindowStacking, TheBackgroundTapClosesTheTopmostPopupThatAsksForIt) {
    ASSERT_TRUE(manager->Open(ID::ConfirmPopup));
    ASSERT_TRUE(manager->Open(ID::StackPopup));  // topmost, but does not close on a tap
    auto* bg = manager->popupBG.Get();
    ASSERT_NE(bg, nullptr);
    // The click goes through the background's own button, which proves that the button is
    // connected to the manager. The search passes over StackPopup and reaches ConfirmPopup below
    // it.
    ASSERT_TRUE(bg->GetComponent<Button>()->Click());
    EXPECT_FALSE(manager->IsOpened(ID::ConfirmPopup));
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup));

    manager->OnPopupBGClicked();  // nothing left that asks for it
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup));
}

TEST_F(WindowStacking, MapTapClosesOnlyTheWindowsThatAskForIt) {
    W(ID::StackPopup).closeOnMapTapped = true;
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    // The event is raised directly with a default hit, so the test needs no map. The manager must
    // be listening for it.
    Events::OnMapTapped.Raise(engine::RaycastHit{});
    EXPECT_FALSE(manager->IsOpened(ID::StackPopup));
    EXPECT_TRUE(manager->IsOpened(ID::RewardPopup));
    EXPECT_TRUE(manager->IsOpened(ID::MainContainer));
}

TEST_F(WindowStacking, QueriesFollowTheOpenList) {
    // The panel has to come first: opened after the popup, it would close it again.
    manager->OpenWindows({ID::ShopPanel, ID::RewardPopup});
    // An id without a window in the scene, such as Quests, simply counts as not open.
    EXPECT_TRUE(manager->IsAnyOpened({ID::Quests, ID::RewardPopup}));
    EXPECT_FALSE(manager->IsAnyOpened({ID::Quests, ID::StackPopup}));
    EXPECT_TRUE(manager->IsAnyTypeOpened(WindowType::Popup));
    EXPECT_TRUE(W(ID::RewardPopup).IsOpen());
    EXPECT_TRUE(W(ID::RewardPopup).Interactable());
    auto described = manager->Describe();
    // Names are listed in opening order, the widgets from the start first.
    EXPECT_EQ(described["opened"],
              json::array({"MainContainer", "BottomMenuCollection", "ShopPanel", "RewardPopup"}));
    EXPECT_EQ(described["panelCounter"], 1);
}

// A window that restores B, while B requires it closed: closing it reopens B, whose opening closes
// it again from inside its own close.
TEST_F(WindowStacking, ClosingAWindowFromInsideItsOwnRestoreDoesNotStartOver) {
    auto& a = W(ID::StackPopup);
    auto& b = W(ID::RewardPopup);
    a.windowsToRestoreIfClosed = {ID::RewardPopup};
    b.requiresClosed = {ID::StackPopup};
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    // RewardPopup is on this window's restore list, so opening StackPopup closes and records it.
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    EXPECT_FALSE(Active(ID::RewardPopup));
    events.Take();

    manager->Close(ID::StackPopup);
    // The restored window is announced before the closing one: the close reopens RewardPopup
    // first, and that opening asks for StackPopup to be closed. Each event must appear once,
    // although StackPopup is closed from two places.
    EXPECT_EQ(events.Take(),
              (Lines{"open:RewardPopup", "changed:RewardPopup", "closed:StackPopup", "changed:StackPopup"}));
    EXPECT_EQ(Opened().back(), ID::RewardPopup);
    EXPECT_FALSE(manager->IsOpened(ID::StackPopup));
    EXPECT_FALSE(Active(ID::StackPopup));
    EXPECT_TRUE(a.closedWindows.empty());
    // The close that came from inside counts as done by RewardPopup, so it keeps StackPopup in its
    // own record.
    EXPECT_EQ(b.closedWindows, (std::vector<ID>{ID::StackPopup}));
    EXPECT_TRUE(manager->IsPopupBGShown());
    EXPECT_EQ(DrawOrder().back(), "RewardPopup");
}

// A popup that hides the shop while it is up: restoring the shop, a panel, closes every popup,
// the closing one included.
TEST_F(WindowStacking, APanelRestoredByAClosingPopupClosesItOnlyOnceAndIsCounted) {
    W(ID::RewardPopup).windowsToRestoreIfClosed = {ID::ShopPanel};
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    // The shop is on the popup's restore list, so it closes with the popup's opening, and the
    // panel count falls back to 0.
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    events.Take();

    manager->Close(ID::RewardPopup);
    // The popup is closed by the call above and again by the returning panel, but listeners may
    // hear of it just once.
    EXPECT_EQ(events.Count("closed:RewardPopup"), 1);
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::MainContainer, ID::BottomMenuCollection, ID::ShopPanel}));
    // Closing the popup from inside must not lose the shop's own opening: it is in the list and
    // counted, so the close below brings the count back to exactly 0.
    EXPECT_EQ(manager->OpenedPanelsCount(), 1);
    EXPECT_FALSE(manager->IsPopupBGShown());
    manager->Close(ID::ShopPanel);
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
}

TEST_F(WindowStacking, HideUIClosesEverythingAndShowUIBringsItBackTopmostFirst) {
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    // Windows close from the top down and are remembered in that order, so the list below is the
    // open list reversed.
    manager->HideUI();
    EXPECT_TRUE(manager->GetOpenedWindows().empty());
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    EXPECT_FALSE(manager->IsPopupBGShown());
    std::vector<ID> hidden;
    for (auto* w : manager->hidedWindows) hidden.push_back(w->id);
    EXPECT_EQ(hidden,
              (std::vector<ID>{ID::StackPopup, ID::ShopPanel, ID::BottomMenuCollection, ID::MainContainer}));

    events.Take();
    // Windows reopen in the remembered order, so the open list ends up reversed compared with the
    // time before hiding: the panel now stands first and MainContainer last.
    manager->ShowUI();
    EXPECT_TRUE(manager->hidedWindows.empty());
    // The popup opens first, then the panel, which as a panel closes it again.
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::ShopPanel, ID::BottomMenuCollection, ID::MainContainer}));
    EXPECT_EQ(manager->OpenedPanelsCount(), 1);
}

TEST_F(WindowStacking, HidingKeepsWhatAWindowClosedSoThatItStillRestoresItLater) {
    auto& popup = W(ID::RewardPopup);
    popup.windowsToRestoreIfClosed = {ID::BottomMenuCollection};
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    // Closing the popup here must not bring BottomMenuCollection back, or it would be visible
    // while the interface is hidden. The popup keeps its record instead.
    manager->HideUI();
    EXPECT_FALSE(Active(ID::BottomMenuCollection)) << "not restored while everything hides";
    manager->ShowUI();
    // BottomMenuCollection was already closed when the hiding began, so ShowUI does not open it.
    // It returns below, when the popup closes normally, and joins the end of the list.
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::RewardPopup, ID::MainContainer}));
    manager->Close(ID::RewardPopup);
    EXPECT_EQ(Opened(), (std::vector<ID>{ID::MainContainer, ID::BottomMenuCollection}));
}

TEST_F(WindowStacking, ActivateUIAndRenderModeActOnTheMainCanvas) {
    auto* canvas = manager->mainCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    manager->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->renderMode, CanvasRenderMode::ScreenSpaceCamera);
    // Toggling switches off the canvas component.
    manager->ToggleUI();
    EXPECT_FALSE(canvas->enabled());
    manager->ActivateUI(true);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(canvas->gameObject().ActiveSelf());
}

// ---------------------------------------------------------------- requirements

class Gate final : public WindowRequirements {
public:
    // The flag belongs to the test and is read anew at each AreMet call. The test can so change
    // the answer after the window has taken over the gate.
    explicit Gate(bool* open) : open_(open) {}
    bool AreMet() const override { return *open_; }

private:
    // Not owned; it must stay valid as long as the requirements are asked.
    bool* open_;
};

TEST_F(WindowStacking, UnmetRequirementsRefuseAPopupWithoutTouchingTheBackground) {
    bool met = false;
    W(ID::StackPopup).SetOpenRequirements(std::make_unique<Gate>(&met));
    // Showing and closing another popup first gives the background a settled place in the draw
    // order, to compare with after the refusal.
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    manager->Close(ID::RewardPopup);
    const auto order = DrawOrder();
    events.Take();

    EXPECT_FALSE(manager->Open(ID::StackPopup));
    EXPECT_FALSE(manager->IsPopupBGShown());
    EXPECT_EQ(DrawOrder(), order);
    EXPECT_TRUE(events.Take().empty());

    // The same gate now answers yes, so a refusal is not remembered.
    met = true;
    EXPECT_TRUE(manager->Open(ID::StackPopup));
}

// Plugs a reader in for the duration of a test: the requirement kinds do the same at start.
class ReaderScope {
public:
    // The reader is shared by all windows, so it has to be set before the scene is built, as
    // requirements are read while it loads.
    explicit ReaderScope(WindowRequirements::Reader reader) {
        WindowRequirements::SetReader(std::move(reader));
    }
    // Runs even when a failed ASSERT leaves the test early, so no reader that captures a test's
    // local variables stays behind.
    ~ReaderScope() { WindowRequirements::SetReader(nullptr); }
};

TEST_F(UISceneTest, AuthoredRequirementsAreReadByThePluggedReader) {
    bool flag = false;
    ReaderScope scope(
        [&flag](const json& authored, const std::string&) -> std::unique_ptr<WindowRequirements> {
            // A kind other than "Flag" throws, which the broken scene further down relies on.
            for (const auto& r : authored.at("requirements"))
                if (r.at("kind") != "Flag") throw engine::ContentError("unknown kind");
            return std::make_unique<Gate>(&flag);
        });
    auto& manager = Build(json::array(
        {Window("StackPopup", "Popup", {{"openRequirements", {{"requirements", {{{"kind", "Flag"}}}}}}})}));
    EXPECT_FALSE(manager.Open(ID::StackPopup));
    flag = true;
    EXPECT_TRUE(manager.Open(ID::StackPopup));

    // The exception from the reader must not escape: loading returns it as an error text that
    // names the field.
    auto error = engine.LoadSceneFromDocument(
        "Broken",
        {{"objects",
          {{{"name", "W"},
            {"components",
             {{{"type", "UIWindow"},
               {"id", 2},
               {"openRequirements", {{"requirements", {{{"kind", "Nope"}}}}}}}}}}}}},
        "broken scene");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("openRequirements"), std::string::npos) << *error;
}

TEST_F(UISceneTest, AuthoredRequirementsWithoutKindsAllowOpeningWithOneWarning) {
    // With no reader plugged in, no requirement kind can be understood.
    ReaderScope none(nullptr);
    auto& manager = Build(json::array(
        {Window("StackPopup", "Popup",
                {{"openRequirements", {{"requirements", {{{"kind", "ItemRequirement"}}}}}}}),
         Window("RewardPopup", "Popup", {{"openRequirements", {{"requirements", json::array()}}}})}));
    // Cleared after the scene is built, so the checks below count just what the openings log.
    engine::EngineLog::Clear();
    EXPECT_TRUE(manager.Open(ID::RewardPopup));
    EXPECT_TRUE(engine::EngineLog::Last(5).empty()) << "an empty list needs no kinds";
    EXPECT_TRUE(manager.Open(ID::StackPopup));
    // Closed in between, because opening a window that is already open would be refused.
    manager.Close(ID::StackPopup);
    EXPECT_TRUE(manager.Open(ID::StackPopup));
#ifdef ARCHIPEL_DEV_BUILD
    // StackPopup was opened twice but may warn once only, so that a window used often does not
    // fill the log.
    EXPECT_EQ(engine::EngineLog::Last(5).size(), 1u);
#endif
}

// The shipped requirement kinds: a window that may open only while another is closed.
TEST_F(UISceneTest, TheRequirementKindsGateAWindowOnAnotherWindow) {
    // Plugs in the real kinds; it has to come before Build, which reads the requirements.
    RegisterRequirementKinds();
    // The NullRequirement and the null entry must not block the window, so the last entry alone
    // decides. With requireOpen false it is met while MainContainer is closed.
    const json requirements = {{"requirements",
                                {{{"kind", "NullRequirement"}},
                                 nullptr,
                                 {{"kind", "WindowRequirement"},
                                  {"requiredWindow", static_cast<int>(ID::MainContainer)},
                                  {"requireOpen", false}}}}};
    auto& manager = Build(json::array({Window("MainContainer", "Widget", {}, true),
                                       Window("StackPopup", "Popup", {{"openRequirements", requirements}})}));
    EXPECT_FALSE(manager.Open(ID::StackPopup)) << "the main container is open";
    manager.Close(ID::MainContainer);
    EXPECT_TRUE(manager.Open(ID::StackPopup));

    // Here the requirements are a bare list instead of an object with a "requirements" field. The
    // list is still read as far as its kind, which the error must name.
    auto error =
        engine.LoadSceneFromDocument("Broken",
                                     {{"objects",
                                       {{{"name", "W"},
                                         {"components",
                                          {{{"type", "UIWindow"},
                                            {"id", 2},
                                            {"openRequirements", json::array({{{"kind", "Nope"}}})}}}}}}}},
                                     "broken scene");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("unknown kind 'Nope'"), std::string::npos) << *error;
}

// ---------------------------------------------------------------- authoring

TEST_F(UISceneTest, BadWindowFieldsAreContentErrorsNamingTheField) {
    struct Case {
        json fields;
        const char* expected;
    };
    // Each case breaks one field: an unknown type, a number one past the last id, a list whose
    // second entry is unknown, and a number where a list belongs.
    const Case cases[] = {
        {{{"windowType", "Dialog"}}, "windowType"},
        {{{"id", 76}}, "id"},
        {{{"requiresClosed", {2, "Nope"}}}, "requiresClosed"},
        {{{"windowsToRestoreIfClosed", 3}}, "windowsToRestoreIfClosed"},
    };
    for (const auto& c : cases) {
        // Copied because the cases are constant and the component still needs its type.
        json component = c.fields;
        component["type"] = "UIWindow";
        auto error = engine.LoadSceneFromDocument(
            "Bad", {{"objects", {{{"name", "W"}, {"components", {component}}}}}}, "bad scene");
        // Stops here if the scene loaded, since the error text is read next.
        ASSERT_TRUE(error.has_value()) << c.expected;
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
    }
}

}  // namespace
}  // namespace archipel
