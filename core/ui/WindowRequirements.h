#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace archipel {

// The gate of a window's opening: its authored open requirements, checked when it is asked to
// open. The requirement kinds live with the items; they plug in by giving a reader that turns an
// authored list into a gate (SetReader). A window keeps its authored list until then.
class WindowRequirements {
public:
    virtual ~WindowRequirements() = default;
    virtual bool AreMet() const = 0;

    // Builds the gate of one authored list; throws (engine::ContentError or a field error) on a
    // bad list. `origin` names the window for messages.
    using Reader = std::function<std::unique_ptr<WindowRequirements>(const nlohmann::json& authored,
                                                                     const std::string& origin)>;
    static void SetReader(Reader reader);
    static const Reader& CurrentReader();
    static bool HasReader();
    static std::unique_ptr<WindowRequirements> Read(const nlohmann::json& authored,
                                                    const std::string& origin);

    // An authored list with no entry: null, [], {} or {"requirements": []}.
    static bool IsEmpty(const nlohmann::json& authored);
};

// A gate given as a function, for code-built windows and tests.
class FunctionRequirements final : public WindowRequirements {
public:
    explicit FunctionRequirements(std::function<bool()> check) : check_(std::move(check)) {}
    bool AreMet() const override { return !check_ || check_(); }

private:
    std::function<bool()> check_;
};

}  // namespace archipel
