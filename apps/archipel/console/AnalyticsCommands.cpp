// The console's reporting and retention commands: what the analytics were told, the reminders
// scheduled for a player who leaves, the rate request and the links opened.
#include <algorithm>

#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/Analytics.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/save/AppSettings.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "game/rewards/RateUsComponent.h"
#include "game/rewards/RateUsConfig.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// The services belong to the running engine, so they are looked up for each command and not kept:
// a restart builds a new host.
engine::Platform& ReportingServices() {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) throw CommandError("the game is not running");
    return engine->Services();
}

// The last `count` lines of a local service's memory, oldest first, under the names the console
// uses everywhere: "name" and the event's own values.
Json LastReported(const engine::ReportedEvents& events, size_t count, const char* nameKey,
                  const char* valuesKey) {
    Json list = Json::array();
    // The sizes are unsigned, so the comparison has to come before the subtraction, which would
    // otherwise wrap to a huge index. With 25 events and a count of 10, first is 15 and entries 15
    // to 24 are listed; with 4 events it is 0 and all 4 are; a count of 0 gives an empty list.
    const size_t first = events.size() > count ? events.size() - count : 0;
    // The two services keep the event name and its values under different keys, hence nameKey and
    // valuesKey. An event without them gives an empty name and an empty object.
    for (size_t i = first; i < events.size(); ++i)
        list.push_back(Json{{"name", events[i].value(nameKey, "")},
                            {valuesKey, events[i].value(valuesKey, Json::object())}});
    return list;
}

// The caller passes now in, so every reminder of one answer is measured from the same instant. The
// "in" value goes negative for a reminder whose time has passed.
Json ReminderJson(const engine::ScheduledNotification& reminder, int64_t now) {
    return Json{{"title", reminder.title},
                {"text", reminder.text},
                {"at", reminder.fireUnix},
                {"in", reminder.fireUnix - now}};
}

}  // namespace

void Console::RegisterAnalyticsCommands() {
    AddCommand(
        "analytics", "analytics [N]",
        "the last N events reported (default 10), oldest first: analytics events with their "
        "parameters, attribution events with their values, and the user properties",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 1, "analytics [N]");
            // The lower bound of 0 keeps the cast to size_t from wrapping, and the upper one is
            // the number of events the local service keeps. The same count applies to the
            // analytics and the attribution list separately, so N of 10 can return 20 events.
            const size_t count =
                args.empty()
                    ? 10
                    : static_cast<size_t>(CommandArgs::Integer(
                          args[0], "N", 0, static_cast<int64_t>(engine::LocalAnalytics::kKeptEvents)));
            auto& services = ReportingServices();
            Json out{{"initialized", Analytics::IsInitialized()}};
            // The analytics record is required and its absence is an error, while the attribution
            // record is optional: without a local attribution service the answer just lacks the
            // "attribution" key.
            auto* analytics = dynamic_cast<engine::LocalAnalytics*>(services.analytics.get());
            if (!analytics) throw CommandError("the analytics service of this game keeps no record");
            out["events"] = LastReported(analytics->Events(), count, "event", "params");
            if (auto* attribution = dynamic_cast<engine::LocalAttribution*>(services.attribution.get()))
                out["attribution"] =
                    LastReported(attribution->Events(), count, "attribution_event", "values");
            Json properties = Json::object();
            for (const auto& [name, value] : analytics->UserProperties()) properties[name] = value;
            out["userProperties"] = properties;
            // An empty path leaves the key out, so a reader can tell that no file is named from
            // the missing "file".
            if (!analytics->File().File().empty()) out["file"] = analytics->File().File().string();
            return out;
        });

    AddCommand(
        "notifications", "notifications",
        "the reminders scheduled now and when they fire, and those a player leaving now would get",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "notifications");
            auto& services = ReportingServices();
            // Read once and used for both lists, so that "in" values of scheduled and planned
            // reminders can be compared.
            const int64_t now = Epoch::Timestamp();
            Json scheduled = Json::array();
            if (auto* notifications = services.notifications.get())
                for (const auto& reminder : notifications->Scheduled())
                    scheduled.push_back(ReminderJson(reminder, now));
            const bool enabled = AppSettings::NotificationsEnabled();
            // Stays empty while notifications are switched off, and "why" then explains it. The
            // scheduled list is not filtered by the setting: it shows what the service holds.
            Json leaving = Json::array();
            if (enabled)
                for (const auto& reminder : App::PlannedReminders(now))
                    leaving.push_back(ReminderJson(reminder, now));
            Json out{{"now", now}, {"enabled", enabled}, {"scheduled", scheduled}, {"ifLeftNow", leaving}};
            if (!enabled) out["why"] = "notifications are switched off in the settings";
            return out;
        });

    AddCommand("rateus", "rateus",
               "whether the next building purchase shows the request to rate the game, and why",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "rateus");
                   // Asks the component for its decision and changes nothing itself; the rest of
                   // the handler only adds the player's flag, the configured delay and the due
                   // time.
                   const auto decision = RateUsComponent::DecideNow();
                   Json out{{"showsOnNextPurchase", decision.show},
                            {"reason", decision.reason},
                            {"shown", App::Player && App::Player->rateUsShowed}};
                   if (const auto* config = RateUsComponent::Config())
                       out["showAfterMinutes"] = config->showAfterMinutes;
                   // A timestamp of 0 or less counts as no due time, and then neither dueAt nor
                   // dueIn appears.
                   if (decision.dueTimestamp > 0) {
                       out["dueAt"] = decision.dueTimestamp;
                       // Clamped so that an overdue request reads as due now: with a due time of
                       // 1000 and a clock at 1300 the answer is 0, not -300.
                       out["dueIn"] = std::max<int64_t>(0, decision.dueTimestamp - Epoch::Timestamp());
                   }
                   return out;
               });

    AddCommand("links", "links", "the addresses the game opened in this run, oldest first",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "links");
                   Json list = Json::array();
                   // Without a links service the list is empty; only a game that is not running is
                   // an error, thrown by ReportingServices.
                   if (auto* links = ReportingServices().links.get())
                       for (const auto& url : links->Opened()) list.push_back(url);
                   return Json{{"opened", list}};
               });
}

}  // namespace archipel
