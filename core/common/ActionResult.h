#pragma once

#include <string>
#include <utility>

namespace archipel {

// The answer of a game action that the rules may refuse: done, or refused with the reason (for the
// console, the debug panel and the log). It tests like the plain bool it stands for, so callers
// that only ask whether it was done read it as before.
class ActionResult {
public:
    static ActionResult Done() { return ActionResult(true, {}); }
    static ActionResult Refused(std::string reason) { return ActionResult(false, std::move(reason)); }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Why it was refused; empty when done.
    const std::string& Reason() const { return reason_; }

private:
    ActionResult(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}

    bool ok_;
    std::string reason_;
};

}  // namespace archipel
