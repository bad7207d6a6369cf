#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace archipel::engine {

// A named set of root objects, loaded and unloaded as a whole.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace archipel::engine
