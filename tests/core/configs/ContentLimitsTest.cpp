#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app/App.h"
#include "core/app/GameHost.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/PlayerConfig.h"
#include "core/save/Player.h"
#include "engine/Log.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace content_limits_test {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A content file nested 100,000 deep (or of 17 MB) is refused by name with a short message; the
// start fails cleanly instead of running out of stack or memory.
TEST(ContentLimits, ADeepOrHugeContentFileIsAClearErrorNotACrash) {
    const std::string cases[] = {
        R"({"configs": )" + Nested(100000) + "}",
        R"({"configs": [], "padding": ")" + std::string(17 << 20, ' ') + "\"}",
    };
    for (const auto& text : cases) {
        TempFolder content;
        fs::copy(engine::DefaultContentFolder(), content.Path(), fs::copy_options::recursive);
        std::ofstream(content.Path() / "player.json", std::ios::trunc) << text;
        TempFolder data;
        testing::PresetDevicePrefs(data.Path());
        HostOptions options;
        options.dataFolder = data.Path();
        options.contentFolder = content.Path();
        options.startUnix = testing::kTestUnix;
        GameHost host(options);
        auto error = host.Boot();
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("player.json"), std::string::npos) << *error;
        EXPECT_LT(error->size(), 400u) << error->substr(0, 400);
    }
}

// A remote value nested 100,000 deep once crashed every start (dumping it back to a text).
TEST(ContentLimits, ADeepRemoteValueIsLoggedAndTheGameStartsWithAuthoredValues) {
    TempFolder folder;
    std::ofstream(folder.Path() / "remote_config.json") << R"({"210001": )" << Nested(100000) << "}";
    engine::EngineLog::Clear();
    testing::TestGame game(folder.Path());
    ASSERT_NE(App::Player, nullptr);
    EXPECT_FLOAT_EQ(MasterConfig::Current()->Get<PlayerConfig>()->expMutliplier, 1.5f);
    bool logged = false;
    for (const auto& line : engine::EngineLog::Last(500))
        if (line.text.find("deeper than") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
    // A value within the depth limit but not an object of fields is refused by the configuration.
    EXPECT_FALSE(MasterConfig::Current()->Get<PlayerConfig>()->Overwrite(Nested(50)));
    EXPECT_FALSE(MasterConfig::Current()->Get<PlayerConfig>()->Overwrite(Nested(100000)));
    EXPECT_FLOAT_EQ(MasterConfig::Current()->Get<PlayerConfig>()->expMutliplier, 1.5f);
}

}  // namespace
}  // namespace archipel
