/*
 * Sets and finds a language's texts by exact key.
 */
#include "core/language/LanguageTemplate.h"

namespace archipel {

void LanguageTemplate::AddOrUpdate(const std::string& key, const std::string& text) {
    values[key] = text;
}

// The pointer refers into the map and stays valid until that entry is erased.
const std::string* LanguageTemplate::Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace archipel
