/*
 * Runs the language popup inside a small UI scene that also holds one translated text. Opening the
 * popup fills its list from the languages given to Lang and marks the current one. A choice
 * switches the language at once, while the player's confirmation is recorded only when the popup
 * is closed or its choice is confirmed. The tests drive this through buttons, through the rows of
 * the window display and through a slot directly.
 */
#include <gtest/gtest.h>

#include "core/language/Lang.h"
#include "core/language/LanguageModule.h"
#include "core/language/LanguageTemplate.h"
#include "core/language/UILanguagePopup.h"
#include "core/language/UITranslate.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace language_popup_test {

class LanguagePopupTest : public uitest::UISceneTest {
protected:
    // The order matters: component types are registered and Lang is initialised before the scene
    // is built, so the text and the popup find a language when they are created.
    LanguagePopupTest() {
        RegisterLanguageComponents(engine.Factory());
        en.languageCode = "en";
        en.fullName = "English";
        en.values = {{"title", "Islands"}};
        fr.languageCode = "fr";
        fr.fullName = "Français";
        fr.values = {{"title", "Îles"}};
        Lang::Initialize({&en, &fr}, &en);
        auto popup = uitest::Window("LanguagePopup", "Popup", {}, false, "UILanguagePopup");
        auto text =
            nlohmann::json{{"name", "Title"}, {"components", {{{"type", "UITranslate"}, {"key", "title"}}}}};
        Build({popup, text});
    }

    UILanguagePopup& Popup() {
        auto* popup = WindowManager::Instance()->Get<UILanguagePopup>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Returns all marked codes, so a missing mark or a second one fails the comparison just as a
    // wrong one does.
    std::vector<std::string> Marked() {
        std::vector<std::string> codes;
        for (const auto& slot : Popup().list.slots)
            if (slot.selected) codes.push_back(slot.tpl->languageCode);
        return codes;
    }

    // Lang refers to these templates, so they live as long as the fixture.
    LanguageTemplate en, fr;
};

TEST_F(LanguagePopupTest, OpeningListsTheLanguagesAndMarksTheCurrentOne) {
    ASSERT_TRUE(WindowManager::Instance()->Open(WindowID::LanguagePopup));
    const auto& slots = Popup().list.slots;
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].title, "English");
    EXPECT_EQ(slots[1].title, "Français");
    EXPECT_TRUE(slots[0].visible && slots[1].visible);
    EXPECT_EQ(Marked(), std::vector<std::string>{"en"});
    // Each language has a button named after its code and labelled with its full name.
    EXPECT_NE(Popup().FindButton("fr"), nullptr);
    EXPECT_EQ(Popup().FindButton("fr")->label, "Français");
}

TEST_F(LanguagePopupTest, ChoosingAppliesAtOnceAndClosingConfirms) {
    ASSERT_TRUE(WindowManager::Instance()->Open(WindowID::LanguagePopup));
    auto* text = engine.FindObjectOfType<UITranslate>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Islands");

    EXPECT_TRUE(Popup().Press("fr").Ok());
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
    EXPECT_EQ(text->text, "Îles") << "the texts behind the popup change while it is open";
    EXPECT_EQ(Marked(), std::vector<std::string>{"fr"}) << "the list is rebuilt on the change";
    EXPECT_FALSE(Lang::HasPlayerChoosedLanguage()) << "choosing is not confirming";

    // "Choose" with a code as argument does the same as the button named after it. An unknown code
    // changes nothing.
    Popup().Press("Choose", {"xx"});
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
    Popup().Press("Choose", {"en"});
    EXPECT_EQ(Lang::CurrentLangugageCode(), "en");

    EXPECT_TRUE(Popup().Press("Close").Ok());
    EXPECT_FALSE(WindowManager::Instance()->IsOpened(WindowID::LanguagePopup));
    // Closing confirms whatever is current, here English again after the detour through French.
    EXPECT_TRUE(Lang::HasPlayerChoosedLanguage());
}

TEST_F(LanguagePopupTest, TheWindowMarksTheCurrentLanguageAndChooseConfirmsIt) {
    ASSERT_TRUE(WindowManager::Instance()->Open(WindowID::LanguagePopup));
    // Builds a new display on each call, because one taken earlier does not show later changes. It
    // is kept in a local while its rows are read, since they are reached through pointers.
    auto marked = [this] {
        std::vector<std::string> codes;
        const WindowDisplay display = Popup().Display();
        for (const auto* row : display.AllRows())
            if (row->selected) codes.push_back(row->key);
        return codes;
    };
    const WindowDisplay shown = Popup().Display();
    EXPECT_EQ(shown.layout, WindowLayout::Language);
    ASSERT_EQ(shown.AllRows().size(), 2u);
    EXPECT_EQ(shown.AllRows()[1]->label, "Français");
    EXPECT_EQ(marked(), std::vector<std::string>{"en"});

    // A click on a row presses its choice; the mark moves with it.
    const auto& choice = *shown.AllRows()[1]->choose;
    ASSERT_TRUE(Popup().Press(choice.button, choice.args).Ok());
    EXPECT_EQ(marked(), std::vector<std::string>{"fr"});
    EXPECT_FALSE(Lang::HasPlayerChoosedLanguage());

    // "Choose" at the foot confirms what is marked, as closing does.
    ASSERT_NE(shown.FindButton("Choose"), nullptr);
    // With an argument "Choose" picks a language, and a failed pick leaves the popup open and
    // unconfirmed. Without one it confirms the marked language and closes, so French stays
    // current.
    EXPECT_EQ(Popup().Press("Choose", {"xx"}).status, PressStatus::Failed) << "no such language";
    EXPECT_TRUE(WindowManager::Instance()->IsOpened(WindowID::LanguagePopup));
    ASSERT_TRUE(Popup().Press("Choose").Ok());
    EXPECT_FALSE(WindowManager::Instance()->IsOpened(WindowID::LanguagePopup));
    EXPECT_TRUE(Lang::HasPlayerChoosedLanguage());
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
}

TEST_F(LanguagePopupTest, ASlotPassesItsLanguageToTheHandler) {
    ASSERT_TRUE(WindowManager::Instance()->Open(WindowID::LanguagePopup));
    // Slots follow the order given to Initialize, so index 1 is French. The click goes through the
    // slot itself, without a button name.
    Popup().list.slots[1].OnClick();
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
}

}  // namespace
}  // namespace archipel
