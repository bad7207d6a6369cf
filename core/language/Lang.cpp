/*
 * Reads a language document into a table owned by the component, then publishes pointers to its
 * templates through statics that every text lookup uses. Load comes first, and Awake then calls
 * Initialize; once that has succeeded, further calls do nothing until ResetStatic. The statics do
 * not own the templates, so the component whose table holds them clears the statics when it is
 * destroyed. Setting a language stores its code in the preferences, where the next initialisation
 * finds it.
 */
#include "core/language/Lang.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/MasterConfig.h"
#include "core/language/LanguageConfig.h"
#include "core/language/LanguageTemplate.h"
#include "core/save/AppPrefs.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"

namespace archipel {

namespace {

// Runs during static initialisation, so that the reset is registered without any explicit setup
// call.
const bool langRegistered = [] {
    engine::Engine::AddStaticReset(&Lang::ResetStatic);
    return true;
}();

// The kinds handed to the table when it reads a language document; built on the first call and
// reused afterwards.
const ConfigKinds& LanguageKinds() {
    static const ConfigKinds kinds = [] {
        ConfigKinds k;
        k.Register<LanguageTemplate>();
        k.Register<LanguageConfig>();
        return k;
    }();
    return kinds;
}

// Refuses the empty name, both slashes and any "..": "language.json" passes, while "../a.json" and
// even "a..b" fail.
bool IsSafeFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

// Defined here because destroying the unique_ptr member needs the complete MasterConfig, which the
// header only declares.
Lang::Lang() = default;
Lang::~Lang() = default;

void Lang::ResetStatic() {
    (void)langRegistered;
    tpl = nullptr;
    allTemplates.clear();
    defaultTpl = nullptr;
    isInitialized = false;
}

// The table and the template list are built in locals and moved into the members at the very end,
// so a throw on the way leaves table_, templates_ and defaultTemplate_ as they were.
void Lang::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    const std::string& file = file_;
    if (!IsSafeFileName(file))
        throw engine::FieldError::AtKey("file", "expected a file name of the content folder");
    // Fields are read before the component is attached, so the engine is asked directly.
    const auto path = engine::Engine::Current().ContentFolder() / file;
    auto text = engine::ReadFile(path);
    if (!text) throw engine::ContentError(path.string() + ": cannot read the language file");
    nlohmann::json doc;
    try {
        doc = engine::JsonText::Parse(*text);
    } catch (const engine::JsonTextError& e) {
        throw engine::ContentError(path.string() + ": not valid JSON: " + e.what());
    }
    auto table = std::make_unique<MasterConfig>();
    if (auto error = table->LoadDocument(doc, path.string(), LanguageKinds()))
        throw engine::ContentError(*error);
    if (auto error = table->Validate()) throw engine::ContentError(*error);

    std::vector<const LanguageTemplate*> templates;
    // An authored list decides both choice and order; an unknown id fails with its position, so
    // the third entry is reported as "/templates/2".
    if (templateIds_) {
        for (size_t i = 0; i < templateIds_->size(); ++i) {
            const uint64_t id = (*templateIds_)[i];
            auto* language = table->Get<LanguageTemplate>(id);
            if (!language)
                throw engine::FieldError({}, "/templates/" + std::to_string(i),
                                         fmt::format("{} has no language template {}", path.string(), id));
            templates.push_back(language);
        }
    } else {
        for (auto* language : table->GetAll<LanguageTemplate>()) templates.push_back(language);
    }
    const LanguageTemplate* fallback = templates.empty() ? nullptr : templates.front();
    // The default is looked up in the whole table, so it may be a language that the authored list
    // does not offer.
    if (defaultTemplateId_) {
        fallback = table->Get<LanguageTemplate>(*defaultTemplateId_);
        if (!fallback)
            throw engine::FieldError::AtKey(
                "defaultTemplate",
                fmt::format("{} has no language template {}", path.string(), *defaultTemplateId_));
    }
    if (!fallback) throw engine::ContentError(path.string() + ": no language template");
    // Moving the unique_ptr leaves the MasterConfig where it is, so the template pointers gathered
    // above stay valid.
    table_ = std::move(table);
    templates_ = std::move(templates);
    defaultTemplate_ = fallback;
}

void Lang::Awake() {
    // Texts are looked up in every scene, so the languages stay when the loading screen goes.
    if (!gameObject().Parent()) engine().DontDestroyOnLoad(gameObject());
    Initialize();
}

// Searches the whole table by address rather than templates_, since the default language may be
// absent from the offered list.
bool Lang::Owns(const LanguageTemplate* language) const {
    if (!language || !table_) return false;
    const auto& all = table_->All();
    return std::find(all.begin(), all.end(), language) != all.end();
}

// A component whose templates are not in use resets nothing, so destroying a second one leaves the
// languages in place.
void Lang::OnDestroy() {
    // The statics must not outlive the templates they point at.
    if (Owns(tpl) || Owns(defaultTpl)) ResetStatic();
}

void Lang::Initialize() {
    if (isInitialized) return;
    auto* engine = engine::Engine::CurrentOrNull();
    auto* component = engine ? engine->FindObjectOfType<Lang>(true) : nullptr;
    // isInitialized stays false on this path, so a later call can try again once a component is
    // loaded.
    if (!component || !component->DefaultTemplate()) {
        Log::Wrn("[Lang] No language component with templates is loaded: texts show their keys");
        return;
    }
    Initialize(component->Templates(), component->DefaultTemplate());
}

void Lang::Initialize(std::vector<const LanguageTemplate*> templates,
                      const LanguageTemplate* defaultTemplate) {
    if (isInitialized) return;
    // Nulls go first, because front() may become the default and FindTemplate dereferences each
    // entry.
    std::erase(templates, nullptr);
    defaultTpl = defaultTemplate ? defaultTemplate : (templates.empty() ? nullptr : templates.front());
    allTemplates = std::move(templates);
    isInitialized = true;
    const std::string stored = AppPrefs::Get<std::string>(kLanguageCodeKey, "");
    // A stored code without a template, say "fr" when only "en" and "de" are offered, falls
    // through to the default, whose code then replaces the stored one.
    if (!stored.empty()) {
        if (auto* language = FindTemplate(stored)) {
            SetLanguage(language);
            return;
        }
    }
    SetLanguage(defaultTpl);
}

const LanguageTemplate* Lang::FindTemplate(const std::string& languageCode) {
    for (auto* language : allTemplates)
        if (language->languageCode == languageCode) return language;
    return nullptr;
}

void Lang::SetLanguage(const LanguageTemplate* language) {
    if (!language) {
        Log::Wrn("[Lang] No language to set");
        return;
    }
    // Must be worked out before tpl is overwritten. The first language set raises no event, as tpl
    // is still null then.
    const bool changed = tpl && tpl->languageCode != language->languageCode;
    tpl = language;
    AppPrefs::Set(kLanguageCodeKey, language->languageCode);
    // Raised last, so that listeners reading Lang already get the new language.
    if (changed) Events::OnLanguageChanged.Raise();
}

bool Lang::SetLanguage(const std::string& languageCode) {
    auto* language = FindTemplate(languageCode);
    if (!language) return false;
    SetLanguage(language);
    return true;
}

void Lang::UseDefaultLanguage() {
    SetLanguage(defaultTpl);
}

// An entry that exists with an empty text counts as found and is returned empty, without trying
// the default language. A missing "ok" gives "[ok]_[!!!]".
std::string Lang::GetText(const std::string& key) {
    if (key.empty()) return {};
    if (tpl)
        if (auto* text = tpl->Find(key)) return *text;
    if (defaultTpl)
        if (auto* text = defaultTpl->Find(key)) return *text;
    return "[" + key + "]_[!!!]";
}

bool Lang::HasPlayerChoosedLanguage() {
    // The flag is stored as text; a missing entry or any value other than "true" means the player
    // has not chosen.
    return AppPrefs::Get<std::string>(kPlayerChoosedLanguageKey, "") == "true";
}

void Lang::PlayerChoosedLanguageTrue() {
    AppPrefs::Set(kPlayerChoosedLanguageKey, "true");
}

std::string Lang::CurrentLangugageCode() {
    return tpl ? tpl->languageCode : std::string();
}

}  // namespace archipel
