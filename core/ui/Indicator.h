#pragma once

#include <cstdint>
#include <string>

#include "core/app/MonoBase.h"
#include "core/common/Fields.h"

namespace archipel {

// The attention badge on a menu button: a check mark, an exclamation mark or a counter. The
// indicators of the features decide which to show; the badge itself is visible only together
// with what it shows.
class Indicator : public engine::ComponentOf<Indicator, MonoBase> {
public:
    // Whether the badge as a whole, the check mark, the exclamation mark and the counter are shown.
    bool objContent = false;
    bool checkmark = false;
    bool exclemationMark = false;
    bool text = false;
    std::string txtValue;

    void Checkmark(bool show);
    void ExclemationMark(bool show);
    // Shows the count; a count of 0 (or below) hides the badge.
    void Counter(int count);
    void Reset(bool withContent);
    bool IsVisible() const { return objContent; }

    OrderedJson Describe() const;

protected:
    void Awake() override;
};

}  // namespace archipel
