/*
 * Passes key lookup on to Lang and logs a warning when Format cannot fill a translation with its
 * arguments.
 */
#include "core/language/LanguageExtensions.h"

#include "core/app/Log.h"

#include "core/language/Lang.h"

namespace archipel {

std::string LanguageExtensions::Translate(const std::string& key) {
    return Lang::GetText(key);
}

void LanguageExtensions::WarnUnfit(const std::string& key) {
    Log::Wrn("[LanguageExtensions] The text of '" + key + "' does not fit its arguments");
}

}  // namespace archipel
