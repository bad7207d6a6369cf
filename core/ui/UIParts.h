#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace archipel {

class UIWindow;

// Finds the parts a widget or window is made of among its children, making those that the scene
// does not author, so that a window works with a bare scene object.
class UIParts {
public:
    // The T on the child `name` of `parent`; the child and the component are added when missing.
    template <class T>
    static T& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* child = parent.Find(name);
        if (!child) child = &parent.engine().CreateObject(name, &parent);
        if (auto* found = child->template GetComponent<T>()) return *found;
        return child->template AddComponent<T>();
    }

    // The T of each direct child that has one, in child order, inactive children included. When
    // there are fewer than `atLeast`, children "<prefix><n>" with a T are added up to that count.
    template <class T>
    static std::vector<T*> Children(engine::GameObject& parent, size_t atLeast, const std::string& prefix) {
        std::vector<T*> out;
        for (const auto& child : parent.Children())
            if (auto* found = child->template GetComponent<T>()) out.push_back(found);
        while (out.size() < atLeast) {
            auto& child = parent.engine().CreateObject(prefix + std::to_string(out.size()), &parent);
            out.push_back(&child.template AddComponent<T>());
        }
        return out;
    }

    // The window an object belongs to: the nearest one on it or above it.
    static UIWindow* EnclosingWindow(engine::GameObject& object);
};

}  // namespace archipel
