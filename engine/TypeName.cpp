/*
 * Cuts a demangled runtime type name down to its last part, so namespaces and enclosing classes
 * drop off the front.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace archipel::engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = (status == 0 && text) ? text.get() : type.name();
    // Searching only before the first '<' turns a::Box<b::C> into Box<b::C>.
    auto angle = name.find('<');
    auto scope = name.substr(0, angle).rfind("::");
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

}  // namespace archipel::engine
