#pragma once

#include <cstdint>

#include "core/save/AppPrefs.h"

namespace archipel {

// Consent to data processing, asked once at the first start.
class GDRPConsent {
public:
    static constexpr const char* kKey = "gdpr";
    static bool Value() { return AppPrefs::Get<int32_t>(kKey, 0) != 0; }
    static void Set(bool value) { AppPrefs::Set<int32_t>(kKey, value ? 1 : 0); }
};

}  // namespace archipel
