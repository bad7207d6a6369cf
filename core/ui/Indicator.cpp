#include "core/ui/Indicator.h"

namespace archipel {

void Indicator::Awake() {
    Reset(true);
}

void Indicator::Reset(bool withContent) {
    checkmark = false;
    exclemationMark = false;
    text = false;
    if (withContent) objContent = false;
}

void Indicator::Checkmark(bool show) {
    Reset(false);
    checkmark = show;
    objContent = show;
}

void Indicator::ExclemationMark(bool show) {
    Reset(false);
    exclemationMark = show;
    objContent = show;
}

void Indicator::Counter(int count) {
    Reset(false);
    txtValue = std::to_string(count);
    // The badge goes with the counter: a badge left up by an earlier mark would otherwise stay
    // visible and empty.
    text = count > 0;
    objContent = count > 0;
}

OrderedJson Indicator::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["visible"] = objContent;
    if (!objContent) return out;
    if (checkmark) out["checkmark"] = true;
    if (exclemationMark) out["exclamation"] = true;
    if (text) out["counter"] = txtValue;
    return out;
}

}  // namespace archipel
