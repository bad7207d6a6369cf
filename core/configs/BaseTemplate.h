#pragma once

#include <cstdint>
#include <string>

namespace archipel {

// A small authored record inside a configuration, with its own id.
class BaseTemplate {
public:
    uint64_t id = 0;
    std::string Title;

    uint64_t ID() const { return id; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("Title", Title);
    }
};

}  // namespace archipel
