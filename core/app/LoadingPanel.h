#pragma once

namespace archipel {

// The loading screen and its boot routine.
class LoadingPanel {
public:
    // The boot has finished: remote values that arrive later are not applied in this run.
    static inline bool LoadingDone = false;
};

}  // namespace archipel
