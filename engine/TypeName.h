#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace archipel::engine {

// The unqualified name of a type, from the compiler's own text of the function signature.
template <class T>
constexpr std::string_view TypeNameOf() {
    std::string_view full = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    auto start = full.find(key) + key.size();
    auto end = full.find_first_of(";]", start);
    std::string_view name = full.substr(start, end - start);
    // strip namespaces, but not inside template arguments
    auto angle = name.find('<');
    auto scope = name.substr(0, angle).rfind("::");
    if (scope != std::string_view::npos) name.remove_prefix(scope + 2);
    return name;
}

// The unqualified name of an object's dynamic type.
std::string DemangledTypeName(const std::type_info& type);

}  // namespace archipel::engine
