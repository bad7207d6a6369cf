#pragma once

#include <map>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// One language: its code (what the preferences remember), the name and flag shown in the language
// list, and the table from text key to text.
class LanguageTemplate : public ConfigOf<LanguageTemplate> {
public:
    std::string languageCode;
    std::string fullName;
    std::string icon;
    std::map<std::string, std::string> values;

    // Sets one entry (import and authoring tools).
    void AddOrUpdate(const std::string& key, const std::string& text);
    // The entry for `key`, or nothing.
    const std::string* Find(const std::string& key) const;

    template <class V>
    void Fields(V& v) {
        v("languageCode", languageCode);
        v("fullName", fullName);
        v("icon", icon);
        v("values", values);
    }
};

}  // namespace archipel
