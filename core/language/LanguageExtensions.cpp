#include "core/language/LanguageExtensions.h"

#include "core/language/Lang.h"

namespace archipel {

std::string LanguageExtensions::Translate(const std::string& key) {
    return Lang::GetText(key);
}

}  // namespace archipel
