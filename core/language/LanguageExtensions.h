#pragma once

#include <string>

namespace archipel {

// Translation written as an operation on the key: LanguageExtensions::Translate("storage_capacity").
class LanguageExtensions {
public:
    static std::string Translate(const std::string& key);
};

}  // namespace archipel
