#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "core/ui/UIText.h"
#include "engine/Object.h"

namespace archipel {

class CanvasGroup;

// A single screen toast: a short text that pops in, stays a second and fades away. A new text
// replaces the one shown and starts over.
//
// Authored: `content` (path of the object that scales; default the child "Content", made when
// missing). The panel fades through the canvas group on this object.
class InfoBox : public engine::ComponentOf<InfoBox, MonoBase> {
public:
    static constexpr double kPopSeconds = 0.25;
    static constexpr double kFadeInSeconds = 0.25;
    static constexpr double kStaySeconds = 1.0;
    static constexpr double kFadeOutSeconds = 0.5;

    UIText txtText;

    void Show(const std::string& text);
    // Shows the text on the first toast of the running game; false when there is none.
    static bool ShowText(const std::string& text);

    // The panel's opacity now.
    float Alpha() const;
    engine::GameObject* Content();

    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("content", contentPath_);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CanvasGroup& Group();

    std::string contentPath_;
    engine::Ref<engine::GameObject> content_;
    bool resolved_ = false;
};

}  // namespace archipel
