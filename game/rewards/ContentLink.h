#pragma once

#include <string>
#include <string_view>

namespace archipel {

// Opens an address authored in the content (the store page, the community pages) through the
// platform's link service. Only plain https addresses are opened: an authored typo or an address
// that would run something else ("javascript:", "file:") is refused with a warning.
class ContentLink {
public:
    static constexpr size_t kMaxLength = 2048;

    static bool IsSafe(std::string_view url);
    // `what` names the link in the warning ("store page"). False when refused or not opened.
    static bool Open(const std::string& url, std::string_view what);
};

}  // namespace archipel
