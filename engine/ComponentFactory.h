/*
 * Maps a type name to a creator function, so the type text of a document can be turned into a new
 * component that the caller owns.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace archipel::engine {

// Builds components by the type names that scene and template documents use.
class ComponentFactory {
public:
    using Creator = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        Register(std::string(TypeNameOf<T>()), [] { return std::make_unique<T>(); });
    }
    // A second registration under the same name replaces the first.
    void Register(std::string typeName, Creator creator) {
        creators_[std::move(typeName)] = std::move(creator);
    }
    bool Has(const std::string& typeName) const { return creators_.count(typeName) > 0; }
    std::unique_ptr<Component> Create(const std::string& typeName) const {
        auto it = creators_.find(typeName);
        // An unknown name gives null, which the caller has to check before use.
        return it == creators_.end() ? nullptr : it->second();
    }
    // Sorted by name, as the map keeps its keys.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, creator] : creators_) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, Creator> creators_;
};

}  // namespace archipel::engine
