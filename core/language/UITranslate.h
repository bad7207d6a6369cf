#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// A text shown in the current language: holds the authored key and the translated text, which it
// refreshes when it becomes enabled and whenever the language changes.
class UITranslate : public engine::ComponentOf<UITranslate, MonoBase> {
public:
    std::string key;
    // What the text shows.
    std::string text;

    template <class V>
    void Fields(V& v) {
        v("key", key);
    }

    // Changes the key and shows its text at once.
    void SetKey(const std::string& newKey);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
