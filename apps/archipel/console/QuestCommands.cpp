// The console's progression commands: quests, achievements and avatars.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/save/Player.h"
#include "game/player/AchievementManager.h"
#include "game/player/AvatarManager.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/QuestsManager.h"
#include "game/quests/UIQuestList.h"
#include "game/quests/UIQuestSlot.h"
#include "game/tutorial/UINPCDialog.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// Turns a missing player into a CommandError, so a command run before there is one answers with a
// message instead of dereferencing null.
Player& ProgressionPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// The strings are spelled exactly like the enumerators and go into the answers as they are. The
// "?" after the switch covers a value outside the three cases.
const char* QuestStateName(QuestState state) {
    switch (state) {
        case QuestState::InProgress:
            return "InProgress";
        case QuestState::Calimable:
            return "Calimable";
        case QuestState::Completed:
            return "Completed";
    }
    return "?";
}

// A quest may have no task. Then name and kind are empty and go is false, so the answer keeps the
// same keys either way.
Json QuestJson(const QuestData& quest) {
    const QuestTask* task = quest.Task();
    return Json{{"id", quest.ID()},
                {"name", task ? UIQuestSlot::ShortName(*task) : std::string()},
                {"kind", task ? task->Kind() : std::string()},
                {"line", quest.questlineID},
                {"state", QuestStateName(quest.state)},
                {"progress", quest.progress},
                {"target", quest.Target()},
                {"go", task && task->GoWindow().has_value()}};
}

// Also the answer of a successful "quest claim", which adds its own members to it.
Json QuestsJson(QuestsManager& quests) {
    Json active = Json::array();
    for (const auto& quest : quests.activeQuests) active.push_back(QuestJson(quest));
    const QuestLine* line = quests.CurrentQuestline();
    // Two steps can be null here, the line and its template. Either one leaves currentLine an
    // empty string.
    const auto* tpl = line ? line->questlineTemplate : nullptr;
    return Json{{"currentLine", tpl ? tpl->name : std::string()},
                {"active", std::move(active)},
                {"toClaim", quests.QuestsToClaimCount()},
                {"completed", quests.completedQuests.size()}};
}

// Fails in two separate places: in the resolver, or here when the player holds no record for the
// resolved config. The result refers into the player's own map, so it is good only while that
// entry stays there.
Achievement& RequireAchievement(Player& player, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<AchievementConfig>(text, "achievement");
    auto it = player.achievements.datas.find(config.id);
    if (it == player.achievements.datas.end())
        throw CommandError(fmt::format("the achievement {} has no record", config.name));
    return it->second;
}

Json AchievementJson(const Achievement& a) {
    const auto* config = a.Config();
    return Json{{"id", a.ID()},
                {"name", config ? config->name : std::string()},
                {"count", a.count},
                {"level", a.level},
                {"threshold", a.CurrentThreshold()},
                {"canBeClaimed", a.CanBeClaimed()}};
}

// Entries whose config is not found are left out, while "selected" at the top is reported as
// stored. It can therefore name an id that the list does not show.
Json AvatarsJson(AvatarManager& avatars) {
    Json list = Json::array();
    for (const auto& [id, avatar] : avatars.datas) {
        const auto* config = avatar.Config();
        if (!config) continue;
        Json entry{{"id", id},
                   {"name", config->name},
                   {"bought", avatar.isBought},
                   {"selected", id == avatars.selectedAvatarID},
                   {"default", config->isDefault}};
        // The key is absent, not null or zero, for an avatar without a price.
        if (config->price)
            entry["price"] =
                Json{{"currency", config->price->currency.id}, {"amount", config->price->amount}};
        list.push_back(std::move(entry));
    }
    return Json{{"selected", avatars.selectedAvatarID}, {"avatars", std::move(list)}};
}

// Rethrows the resolver's runtime_error as a CommandError with the same text, the error type the
// other failures here use.
QuestData& RequireQuest(const std::string& text) {
    try {
        return UIQuestList::Resolve(text);
    } catch (const std::runtime_error& e) {
        throw CommandError(e.what());
    }
}

}  // namespace

// The handlers capture nothing and fetch the player on each call, so they stay valid when
// App::Player changes between two commands. They return the answer on success and throw
// CommandError for a refusal.
void Console::RegisterQuestCommands() {
    AddCommand("quests", "quests", "the current quest line and its active quests with their progress",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "quests");
                   return QuestsJson(ProgressionPlayer().quests);
               });

    AddCommand(
        "quest", "quest claim QUEST | quest go QUEST",
        "claims a claimable quest (its rewards are granted) or takes its go button; QUEST is a task id "
        "or its short name",
        [](const Args& args) {
            const std::string usage = "quest claim QUEST | quest go QUEST";
            // Must come before the reads of args[0] and args[1], which have no size check of their
            // own. The quest is then resolved before the verb is looked at, so a wrong quest is
            // reported ahead of a wrong verb.
            CommandArgs::Expect(args, 2, 2, usage);
            auto& player = ProgressionPlayer();
            QuestData& quest = RequireQuest(args[1]);
            // Copied ahead of the claim, like the JSON snapshot below, so that nothing reads
            // through the quest reference once Claim has run. The refusal message takes its name
            // from the snapshot.
            const uint64_t id = quest.ID();
            if (args[0] == "claim") {
                const Json before = QuestJson(quest);
                const auto claimed = quest.Claim(false);
                if (!claimed)
                    throw CommandError(fmt::format("cannot claim {}: {}", before["name"].get<std::string>(),
                                                   claimed.Reason()));
                // Built after the claim, so the lists and counts show its effect.
                Json out = QuestsJson(player.quests);
                out["claimed"] = id;
                // The quest-giver's words of the claim, if it has any.
                if (auto* dialog = UINPCDialog::Instance()) out["dialog"] = dialog->Describe();
                return out;
            }
            if (args[0] == "go") {
                const QuestTask* task = quest.Task();
                // Guards both dereferences below: the task itself and the optional window that
                // becomes "went".
                if (!task || !task->GoWindow())
                    throw CommandError("this quest has no go button: its goal is reached on the island");
                UIQuestList::Go(*task);
                return Json{{"went", static_cast<int32_t>(*task->GoWindow())}};
            }
            throw CommandError("usage: " + usage);
        });

    AddCommand("achievements", "achievements", "every achievement: count, level, next threshold",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "achievements");
                   Json list = Json::array();
                   // Records without a config are skipped, so each listed entry has its name from
                   // a config. The anyToClaim flag comes from the manager and not from this list.
                   for (const auto& [id, a] : ProgressionPlayer().achievements.datas)
                       if (a.Config()) list.push_back(AchievementJson(a));
                   return Json{{"achievements", std::move(list)},
                               {"anyToClaim", ProgressionPlayer().achievements.AnyToClaim()}};
               });

    AddCommand(
        "achievement", "achievement claim ACHIEVEMENT",
        "claims the next level of an achievement (its reward is granted)", [](const Args& args) {
            CommandArgs::Expect(args, 2, 2, "achievement claim ACHIEVEMENT");
            if (args[0] != "claim") throw CommandError("usage: achievement claim ACHIEVEMENT");
            auto& player = ProgressionPlayer();
            // The reference is kept across Claim and read again for the answer, which therefore
            // shows the new count, level and threshold. This relies on Claim leaving the record in
            // the map.
            auto& a = RequireAchievement(player, args[1]);
            const auto claimed = player.achievements.Claim(a.ID());
            if (!claimed)
                throw CommandError(fmt::format("cannot claim {}: {}", a.Config()->name, claimed.Reason()));
            Json out = AchievementJson(a);
            out["claimed"] = true;
            return out;
        });

    AddCommand("avatars", "avatars", "every avatar: owned, chosen, price", [](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "avatars");
        return AvatarsJson(ProgressionPlayer().avatars);
    });

    AddCommand(
        "avatar", "avatar buy AVATAR | avatar select AVATAR",
        "buys an avatar for its price or chooses an owned one", [](const Args& args) {
            const std::string usage = "avatar buy AVATAR | avatar select AVATAR";
            CommandArgs::Expect(args, 2, 2, usage);
            auto& player = ProgressionPlayer();
            const auto& config = ConfigResolver().Resolve<AvatarConfig>(args[1], "avatar");
            // Just a starting value. Buy and select overwrite it and any other verb throws, so
            // this text is not shown.
            ActionResult done = ActionResult::Refused("usage: " + usage);
            if (args[0] == "buy")
                done = player.avatars.Buy(config.id);
            else if (args[0] == "select")
                done = player.avatars.Select(config.id);
            else
                throw CommandError("usage: " + usage);
            // The verb typed by the user goes into the message, as in "cannot buy NAME: reason".
            if (!done)
                throw CommandError(fmt::format("cannot {} {}: {}", args[0], config.name, done.Reason()));
            return AvatarsJson(player.avatars);
        });
}

}  // namespace archipel
