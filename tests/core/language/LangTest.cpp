/*
 * Covers how the current language is chosen, remembered and changed, how texts are looked up, and
 * how components follow the choice. Lang is used through static functions: Initialize takes the
 * templates and picks one from the stored code or the default, and SetLanguage switches later. A
 * switch to another code raises OnLanguageChanged, which refreshes the enabled text and icon
 * components. The last group loads Lang as a scene component, which reads its tables from the
 * content and initialises itself when created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/language/LanguageModule.h"
#include "core/language/LanguageTemplate.h"
#include "core/language/UICurrentLanguageIcon.h"
#include "core/language/UITranslate.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace lang_test {

// The icon name is derived from the code, so "fr" gives "flag_fr", which the icon component is
// expected to show.
LanguageTemplate Language(const std::string& code, const std::string& name,
                          std::map<std::string, std::string> values) {
    LanguageTemplate language;
    language.languageCode = code;
    language.fullName = name;
    language.icon = "flag_" + code;
    language.values = std::move(values);
    return language;
}

class LangTest : public ::testing::Test {
protected:
    LangTest() {
        // Subscribed before a test calls Initialize, so an event raised by the first assignment
        // would be counted too.
        subscriptions.Add(Events::OnLanguageChanged, [this] { ++changes; });
    }

    // The fallback text tells a code that was never stored from one stored as empty.
    std::string StoredCode() { return engine.Preferences().GetString(Lang::kLanguageCodeKey, "<absent>"); }

    engine::Engine engine{testing::EngineOptionsForTest()};
    // Lang hands back the very addresses passed to Initialize, so the templates are fixture
    // members and outlive each test body.
    LanguageTemplate en = Language("en", "English", {{"hello", "Hello"}, {"only_en", "Only in English"}});
    LanguageTemplate fr =
        Language("fr", "Français", {{"hello", "Bonjour"}, {"only_fr", "Seulement en français"}});
    int changes = 0;
    // Declared last and so destroyed first, before the counter its handler writes to, the
    // templates and the engine.
    Subscriptions subscriptions;
};

TEST_F(LangTest, FirstStartMakesTheDefaultCurrentSilentlyAndRemembersIt) {
    Lang::Initialize({&en, &fr}, &en);
    EXPECT_EQ(Lang::CurrentLanguageTpl(), &en);
    EXPECT_EQ(Lang::CurrentLangugageCode(), "en");
    EXPECT_EQ(changes, 0) << "the first assignment is not a change";
    EXPECT_EQ(StoredCode(), "en");
    EXPECT_FALSE(Lang::HasPlayerChoosedLanguage());
    EXPECT_EQ(Lang::LanguagesCount(), 2);
}

struct StartCase {
    const char* stored;  // nullptr: nothing stored
    bool frenchIsDefault;
    const char* expected;
};

class LangStartTest : public LangTest, public ::testing::WithParamInterface<StartCase> {};

// A stored code wins over the default if a template has it: "en" stays "en" although French is the
// default. "de" and the empty code match no template and give way to the default, as does a
// missing one. The code in use is then written back, so a stored "de" ends up as "fr" when French
// is the default.
TEST_P(LangStartTest, TheStoredChoiceWinsOnlyWhenATemplateHasIt) {
    const auto& c = GetParam();
    // Has to be stored before Initialize, which reads it to pick the language.
    if (c.stored) engine.Preferences().SetString(Lang::kLanguageCodeKey, c.stored);
    Lang::Initialize({&en, &fr}, c.frenchIsDefault ? &fr : &en);
    EXPECT_EQ(Lang::CurrentLangugageCode(), c.expected);
    EXPECT_EQ(StoredCode(), c.expected);
    EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LangStartTest,
                         ::testing::Values(StartCase{"fr", false, "fr"}, StartCase{"en", true, "en"},
                                           StartCase{"de", false, "en"}, StartCase{"de", true, "fr"},
                                           StartCase{"", false, "en"}, StartCase{nullptr, true, "fr"}));

TEST_F(LangTest, InitializeRunsOnceAndANullDefaultMeansTheFirstTemplate) {
    Lang::Initialize({&fr, &en}, nullptr);
    EXPECT_EQ(Lang::defaultTpl, &fr);
    EXPECT_EQ(Lang::CurrentLanguageTpl(), &fr);
    // The second call is ignored as a whole: neither its shorter list nor its default replaces
    // what the first call set.
    Lang::Initialize({&en}, &en);
    EXPECT_EQ(Lang::CurrentLanguageTpl(), &fr);
    EXPECT_EQ(Lang::LanguagesCount(), 2);
}

TEST_F(LangTest, TextsFallBackToTheDefaultLanguageThenShowTheMissingKey) {
    EXPECT_EQ(Lang::GetText("hello"), "[hello]_[!!!]") << "before any language is set";
    Lang::Initialize({&en, &fr}, &en);
    ASSERT_TRUE(Lang::SetLanguage("fr"));
    struct Case {
        const char* key;
        const char* text;
    };
    // French is current and English is the default, so "only_en" is found in the second table. A
    // key in neither table is shown in its marker, while the empty key gives an empty text and no
    // marker.
    for (const auto& c :
         {Case{"hello", "Bonjour"}, Case{"only_fr", "Seulement en français"},
          Case{"only_en", "Only in English"}, Case{"nowhere", "[nowhere]_[!!!]"}, Case{"", ""}}) {
        EXPECT_EQ(Lang::GetText(c.key), c.text) << c.key;
        EXPECT_EQ(LanguageExtensions::Translate(c.key), c.text) << c.key;
    }
    // A key of the current language only is not looked up in the default one the other way round.
    ASSERT_TRUE(Lang::SetLanguage("en"));
    // English is now both current and default, so no lookup reaches the French table.
    EXPECT_EQ(Lang::GetText("only_fr"), "[only_fr]_[!!!]");
}

TEST_F(LangTest, OnlyAChangeOfCodeRaisesOnLanguageChanged) {
    Lang::Initialize({&en, &fr}, &en);
    Lang::SetLanguage(&en);
    EXPECT_EQ(changes, 0) << "selecting the current language";
    // Lang points at this local table while it is current. The test moves on to French before the
    // table goes out of scope.
    LanguageTemplate otherEnglish = Language("en", "English (other table)", {{"hello", "Hi"}});
    Lang::SetLanguage(&otherEnglish);
    EXPECT_EQ(changes, 0) << "same code, other table";
    // The new table is in use even though no event was raised, so listeners are not told of such a
    // swap.
    EXPECT_EQ(Lang::GetText("hello"), "Hi");
    Lang::SetLanguage(&fr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(StoredCode(), "fr");
    // An unknown code is refused with false and the current language stays as it was.
    EXPECT_FALSE(Lang::SetLanguage("xx"));
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
    Lang::UseDefaultLanguage();
    // The default is still the template given to Initialize, not the other English table used in
    // between.
    EXPECT_EQ(Lang::CurrentLanguageTpl(), &en);
    EXPECT_EQ(changes, 2);
}

// An absent value and the text "false" both mean that the player has not confirmed.
TEST_F(LangTest, ThePlayersConfirmationIsTheTextTrue) {
    EXPECT_FALSE(Lang::HasPlayerChoosedLanguage());
    engine.Preferences().SetString(Lang::kPlayerChoosedLanguageKey, "false");
    EXPECT_FALSE(Lang::HasPlayerChoosedLanguage());
    Lang::PlayerChoosedLanguageTrue();
    EXPECT_TRUE(Lang::HasPlayerChoosedLanguage());
    EXPECT_EQ(engine.Preferences().GetString(Lang::kPlayerChoosedLanguageKey), "true");
}

TEST_F(LangTest, TranslatedTextsFollowTheLanguageWhileEnabled) {
    Lang::Initialize({&en, &fr}, &en);
    auto& object = engine.CreateObject("Title");
    auto& title = object.AddComponent<UITranslate>();
    auto& flag = object.AddComponent<UICurrentLanguageIcon>();
    title.SetKey("hello");
    EXPECT_EQ(title.text, "Hello");
    EXPECT_EQ(flag.icon, "flag_en");

    Lang::SetLanguage("fr");
    EXPECT_EQ(title.text, "Bonjour");
    EXPECT_EQ(flag.icon, "flag_fr");

    // The switch back to English happens while the object is inactive. The text keeps its French
    // until enabling reads the current language again, which is how a missed event is made good.
    object.SetActive(false);
    Lang::SetLanguage("en");
    EXPECT_EQ(title.text, "Bonjour") << "a disabled text does not listen";
    object.SetActive(true);
    EXPECT_EQ(title.text, "Hello") << "enabling refreshes it";
    EXPECT_EQ(flag.icon, "flag_en");
}

TEST_F(LangTest, AnAuthoredTextIsTranslatedWhenItsSceneLoads) {
    Lang::Initialize({&en, &fr}, &fr);
    // The component types must be known to the factory before the load, which looks up
    // "UITranslate" by name.
    RegisterLanguageComponents(engine.Factory());
    auto error = engine.LoadSceneFromDocument(
        "Texts",
        nlohmann::json::parse(
            R"({"objects":[{"name":"T","components":[{"type":"UITranslate","key":"hello"}]}]})"),
        "test");
    ASSERT_FALSE(error) << *error;
    auto* text = engine.FindObjectOfType<UITranslate>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Bonjour");
}

// --- the component on the loading screen, with the shipped tables

class LangComponentTest : public ::testing::Test {
protected:
    LangComponentTest() { RegisterLanguageComponents(engine.Factory()); }

    // Loads a scene with one object carrying one Lang component with the given fields. Returns
    // nothing on success and the error text otherwise, so ASSERT_FALSE on the result means that it
    // loaded.
    std::optional<std::string> Load(const nlohmann::json& component) {
        nlohmann::json fields = component;
        fields["type"] = "Lang";
        nlohmann::json doc = {{"objects", {{{"name", "Lang"}, {"components", {fields}}}}}};
        return engine.LoadSceneFromDocument("Loading", doc, "Loading.json");
    }

    engine::Engine engine{testing::EngineOptionsForTest()};
};

TEST_F(LangComponentTest, ReadsTheShippedTablesAndInitialisesWhenCreated) {
    // Stored before the load, because creating the component already picks the language.
    engine.Preferences().SetString(Lang::kLanguageCodeKey, "fr");
    ASSERT_FALSE(Load(nlohmann::json::object()));
    EXPECT_TRUE(Lang::isInitialized);
    // A lower bound, so adding another shipped language does not break the test.
    ASSERT_GE(Lang::LanguagesCount(), 2);
    EXPECT_EQ(Lang::defaultTpl->languageCode, "en");
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
    EXPECT_EQ(Lang::GetText("Loading..."), "Chargement...");
    Lang::UseDefaultLanguage();
    EXPECT_EQ(Lang::GetText("Loading..."), "Loading...");
}

TEST_F(LangComponentTest, OutlivesTheLoadingScreen) {
    ASSERT_FALSE(Load(nlohmann::json::object()));
    engine.UnloadScene("Loading");
    // A frame is run after the unload, so a removal put off to the next step would show up as
    // well.
    engine.Step(1.0 / 60);
    EXPECT_NE(engine.FindObjectOfType<Lang>(), nullptr);
    EXPECT_EQ(Lang::GetText("Yes"), "Yes");
}

TEST_F(LangComponentTest, AuthoredTemplatesChooseTheOfferAndTheDefault) {
    // A single template is offered and it is also the default, so with no stored code the language
    // is the French one.
    ASSERT_FALSE(Load({{"templates", {960002}}, {"defaultTemplate", 960002}}));
    EXPECT_EQ(Lang::LanguagesCount(), 1);
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
}

TEST_F(LangComponentTest, BadAuthoringIsAContentErrorNamingTheField) {
    struct Case {
        nlohmann::json fields;
        const char* expected;
    };
    // Each case names the part of the message to look for. A bad list entry is reported with its
    // index: 960001 is accepted and 42 fails at /templates/1. A file path leading out of the
    // folder is refused at its field, while a missing file is reported as unreadable.
    const std::vector<Case> cases = {
        {{{"templates", {960001, 42}}}, "/templates/1"},
        {{{"templates", "en"}}, "/templates"},
        {{{"defaultTemplate", 960100}}, "/defaultTemplate"},  // a LanguageConfig, not a template
        {{{"file", "../secrets.json"}}, "/file"},
        {{{"file", "no_such_file.json"}}, "cannot read"},
    };
    for (const auto& c : cases) {
        auto error = Load(c.fields);
        ASSERT_TRUE(error.has_value()) << c.fields.dump();
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
        // A refused component must leave Lang uninitialised, and the next case starts from that
        // state.
        EXPECT_FALSE(Lang::isInitialized);
    }
}

}  // namespace
}  // namespace archipel
