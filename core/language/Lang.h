#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class LanguageTemplate;
class MasterConfig;

// Localisation: the current language, the fallback language and text lookup by key. The component
// sits on the loading screen and survives scene loads; it reads its language templates from a
// content document of its own, because the configuration registry is loaded only later in the
// boot, after the loading screen already shows texts.
//
// Authored fields: "file" (the content document, default "language.json"), "templates" (ids of
// the templates to offer, in order; default every template of the document) and
// "defaultTemplate" (the fallback language; default the first template).
class Lang : public engine::ComponentOf<Lang, MonoBase> {
public:
    static constexpr const char* kLanguageCodeKey = "languageCode";
    static constexpr const char* kPlayerChoosedLanguageKey = "playerChoosedLanguage";

    // The current language, every language in authored order, and the fallback language.
    static inline const LanguageTemplate* tpl = nullptr;
    static inline std::vector<const LanguageTemplate*> allTemplates;
    static inline const LanguageTemplate* defaultTpl = nullptr;
    static inline bool isInitialized = false;

    Lang();
    ~Lang() override;

    template <class V>
    void Fields(V& v) {
        v("file", file_);
        v("templates", templateIds_);
        v("defaultTemplate", defaultTemplateId_);
    }
    void Load(const nlohmann::json& fields) override;

    // Once: takes the templates of the loaded language component and makes the stored language
    // current (the default one when nothing or an unknown code is stored).
    static void Initialize();
    // The same with given templates (tools and tests); a null default means the first template.
    static void Initialize(std::vector<const LanguageTemplate*> templates,
                           const LanguageTemplate* defaultTemplate);

    // Makes `language` current and remembers its code; OnLanguageChanged is raised only when a
    // language with another code was current before.
    static void SetLanguage(const LanguageTemplate* language);
    // By code; false (and nothing changes) when no template has that code.
    static bool SetLanguage(const std::string& languageCode);
    static void UseDefaultLanguage();

    // The text of `key` in the current language, else in the default language, else
    // "[key]_[!!!]" so that missing texts show on screen; the empty text for an empty key.
    static std::string GetText(const std::string& key);

    static bool HasPlayerChoosedLanguage();
    static void PlayerChoosedLanguageTrue();

    // The current language's code, empty before initialisation.
    static std::string CurrentLangugageCode();
    static const LanguageTemplate* CurrentLanguageTpl() { return tpl; }
    static int LanguagesCount() { return static_cast<int>(allTemplates.size()); }
    static const std::vector<const LanguageTemplate*>& GetAlltemplates() { return allTemplates; }
    // The first template with that code, or nothing.
    static const LanguageTemplate* FindTemplate(const std::string& languageCode);

    // Forgets the current language and the templates (a new run).
    static void ResetStatic();

    // This component's templates, as authored.
    const std::vector<const LanguageTemplate*>& Templates() const { return templates_; }
    const LanguageTemplate* DefaultTemplate() const { return defaultTemplate_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string file_ = "language.json";
    std::optional<std::vector<uint64_t>> templateIds_;
    std::optional<uint64_t> defaultTemplateId_;
    bool Owns(const LanguageTemplate* language) const;

    std::unique_ptr<MasterConfig> table_;
    std::vector<const LanguageTemplate*> templates_;
    const LanguageTemplate* defaultTemplate_ = nullptr;
};

}  // namespace archipel
