/*
 * Feeds one faulty offer, shop or chain document at a time through loading and validation, and
 * checks that the error contains the expected words. Each case gets its own kinds and registry, so
 * nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/configs/MasterConfig.h"
#include "engine/Engine.h"
#include "game/GameKinds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace shop_content_test {

// Offer content that would sell what cannot be delivered, or pay out nonsense, is refused at load
// with the place of the fault.
TEST(ShopContent, BrokenOffersAndLaddersAreRefused) {
    engine::Engine engine{testing::EngineOptionsForTest()};
    struct Case {
        const char* what;
        nlohmann::json config;
        std::string error;
    };
    // Each entry is complete except for its one fault. The offers with bad hours or a bad type
    // carry a store id, for example, so that the missing id is not what gets reported.
    const std::vector<Case> cases = {
        {"an offer without a store id",
         {{"kind", "OfferConfig"}, {"id", 1}, {"name", "a"}, {"title", "A"}},
         "expected the product's store id"},
        {"negative hours",
         {{"kind", "OfferConfig"}, {"id", 1}, {"name", "a"}, {"storeID", "x"}, {"durationInHours", -2}},
         "expected 0 or more hours, got -2"},
        {"an unknown type",
         {{"kind", "OfferConfig"}, {"id", 1}, {"name", "a"}, {"storeID", "x"}, {"type", 7}},
         "type"},
        {"a negative free amount",
         {{"kind", "ShopConfig"}, {"id", 2}, {"name", "s"}, {"freeGemAmounts", {5, -1}}},
         "expected an amount of 0 or more, got -1"},
        {"a chain naming a missing offer",
         {{"kind", "OffersChainConfig"}, {"id", 3}, {"name", "c"}, {"offers", {99}}},
         "99"},
    };
    for (const auto& c : cases) {
        ConfigKinds kinds;
        RegisterGameKinds(kinds);
        MasterConfig reg;
        nlohmann::json doc = {{"configs", nlohmann::json::array({c.config})}};
        auto error = reg.LoadDocument(doc, "offers.json", kinds);
        // The fault may be reported by either step; Validate runs only when loading succeeded, so
        // the first error is kept.
        if (!error) error = reg.Validate();
        // ASSERT leaves the test here, because the next line reads *error.
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_NE(error->find(c.error), std::string::npos) << c.what << ": " << *error;
    }
}

}  // namespace shop_content_test
}  // namespace archipel
