#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"

namespace archipel {

// A plain clickable interface element: its click runs its listeners in the order they were added.
// The front-end forwards a click to Click(); so do the console and the tests.
class Button : public engine::ComponentOf<Button, MonoBase> {
public:
    using Listener = std::function<void()>;
    using ListenerId = uint64_t;

    // Clickability requested by the owner.
    bool interactable = true;

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners_.size(); }

    // A click reaches the button only while it is active, enabled, interactable, inside interactable
    // canvas groups, and while the UI takes input. Returns whether it was delivered.
    virtual bool Click();
    // Whether a click would be delivered now.
    bool CanBeClicked() const;

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace archipel
