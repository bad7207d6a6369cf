// The console's advertisement commands: the rewarded unit's state, and the local service driven by
// hand (the next load succeeds or fails; the advertisement on screen is watched or closed).
#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/save/Player.h"
#include "engine/AdMediation.h"
#include "game/rewards/AdRewarded.h"
#include "game/rewards/Ads.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

constexpr const char* kAdUsage = "ad | ad ready|fail|watch|close";

// Turns a missing unit into a CommandError, which Console::Execute answers with ok false, so
// callers use the reference without a null test.
AdRewarded& RequireRewarded() {
    auto* rewarded = Ads::Rewarded();
    if (!rewarded) throw CommandError("there is no rewarded advertisement unit");
    return *rewarded;
}

// The pointer cast gives null both when there is no service and when the service is of another
// type, so the one message covers both cases.
engine::LocalAdMediation& RequireLocalService() {
    auto* local = dynamic_cast<engine::LocalAdMediation*>(Ads::Service());
    if (!local) throw CommandError("the advertisement service is not the local one: it cannot be driven");
    return *local;
}

// Works with any service, unlike the verbs: what is showing and its placement come from the local
// service when there is one, and otherwise from the unit's own state. The scriptedLoads key is
// left out entirely without a local service.
Json AdStateJson() {
    auto& rewarded = RequireRewarded();
    auto* local = dynamic_cast<engine::LocalAdMediation*>(Ads::Service());
    Json out{{"unit", rewarded.adUnitId},
             {"ready", rewarded.IsReady()},
             {"loading", rewarded.IsLoading()},
             {"showing", local ? local->IsShowing() : rewarded.IsShowing()},
             {"placement", local && local->IsShowing() ? local->ShowingPlacement() : rewarded.adOrigin},
             {"retryAttempt", rewarded.retryAttempt},
             {"retryPending", rewarded.IsRetryPending()},
             {"nextRetryIn", rewarded.NextRetryIn()},
             {"adsWatched", App::Player ? App::Player->adsWatched : 0}};
    if (local) out["scriptedLoads"] = local->ScriptedLoads();
    return out;
}

}  // namespace

void Console::RegisterAdCommands() {
    AddCommand("ad", kAdUsage,
               "the rewarded advertisement: ready, loading, retry attempt, next retry, watched count; "
               "ready|fail: the next load succeeds or fails; watch: the advertisement on screen runs to "
               "its end and pays; close: it is closed early and pays nothing",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 1, kAdUsage);
                   if (args.empty()) return AdStateJson();
                   const std::string& verb = args[0];
                   // Asked for before the verb is looked at, so with another service even a
                   // misspelt verb is answered with the service error and not the usage.
                   auto& local = RequireLocalService();
                   Json done;
                   if (verb == "ready" || verb == "fail") {
                       local.ScriptNextLoad(verb == "ready");
                       done = {{"nextLoad", verb == "ready" ? "succeeds" : "fails"}};
                   } else if (verb == "watch") {
                       // Copied before FinishShowing ends the showing, so that the answer can
                       // still name the placement that was watched.
                       const std::string placement = local.ShowingPlacement();
                       if (!local.FinishShowing()) throw CommandError("no advertisement is showing");
                       done = {{"watched", placement}};
                   } else if (verb == "close") {
                       // Copied first for the same reason as in watch: after CloseShowing the
                       // placement is no longer the one on screen.
                       const std::string placement = local.ShowingPlacement();
                       if (!local.CloseShowing()) throw CommandError("no advertisement is showing");
                       done = {{"closed", placement}};
                   } else {
                       throw CommandError(std::string("usage: ") + kAdUsage);
                   }
                   // The state is read after the verb has acted, so it shows the outcome. The
                   // verb's own key (nextLoad, watched or closed) is then laid over it; a new verb
                   // needs a key that AdStateJson does not use, or it would replace a state value.
                   Json out = AdStateJson();
                   for (auto it = done.begin(); it != done.end(); ++it) out[it.key()] = it.value();
                   return out;
               });
}

}  // namespace archipel
