#pragma once

#include <string>

namespace archipel {

// What the watch-ad popup shows for one placement: a picture and a text (a translation key).
struct AdContent {
    std::string origin;
    std::string icon;
    std::string text;

    template <class V>
    void Fields(V& v) {
        v("origin", origin);
        v("icon", icon);
        v("text", text);
    }
};

}  // namespace archipel
