/*
 * Owns the loaded configurations and finds them by id or name. LoadFolder reads the manifest,
 * passes each listed file to LoadDocument, which registers entries through Add, and finally checks
 * the references collected on the way. Initialize then starts a remote fetch, whose answer travels
 * through FetchComplete and ActivateAndUpdate to UpdateConfigs, where values are written over the
 * local configurations. Loading reports failure as a message; the remote path only logs, leaving
 * local values in use. Service callbacks are handed to ThreadDispatcher before they touch the
 * registry.
 */
#include "core/configs/MasterConfig.h"

#include <fmt/format.h>

#include "core/app/LoadingPanel.h"
#include "core/app/Log.h"
#include "core/app/ThreadDispatcher.h"
#include "core/configs/ConfigRef.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"

namespace archipel {

namespace {
// Not owned: whoever publishes a registry keeps it alive, and the destructor clears the pointer.
MasterConfig* g_current = nullptr;

// Registers a reset during static initialization, so an engine static reset also clears the state
// that lives outside any registry object.
const bool masterConfigRegistered = [] {
    engine::Engine::AddStaticReset([] {
        g_current = nullptr;
        MasterConfig::fetchCompleted = false;
        LoadingPanel::LoadingDone = false;
    });
    return true;
}();

// Takes bare file names only: "items.json" passes, while "sub/items.json" and even "a..b" are
// turned down, since ".." is refused anywhere in the name.
bool IsSafeFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
}  // namespace

MasterConfig::~MasterConfig() {
    // Destroying a registry that is no longer current must not withdraw its successor.
    if (g_current == this) g_current = nullptr;
}

MasterConfig* MasterConfig::Current() {
    (void)masterConfigRegistered;
    return g_current;
}

void MasterConfig::SetCurrent(MasterConfig* registry) {
    g_current = registry;
}

// Drops the lookup pointers before the objects they aim at. The service and the current-registry
// pointer stay as they are.
void MasterConfig::Clear() {
    order_.clear();
    byId_.clear();
    byName_.clear();
    owned_.clear();
    pending_.clear();
}

ScriptableConfig* MasterConfig::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

ScriptableConfig* MasterConfig::FindByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// All checks come before the first insertion, so a refused configuration leaves the registry
// unchanged and is destroyed on return.
std::optional<std::string> MasterConfig::Add(std::unique_ptr<ScriptableConfig> config) {
    if (!config) return "no configuration";
    if (config->id == 0) return "a configuration needs an id other than 0";
    if (auto* other = Find(config->id))
        return fmt::format("id {} is used by both '{}' and '{}'", config->id, other->name, config->name);
    if (config->name.empty()) return fmt::format("configuration {} needs a name", config->id);
    if (auto* other = FindByName(config->name))
        return fmt::format("name '{}' is used by both {} and {}", config->name, other->id, config->id);
    // Taken before the move below, which leaves config null.
    auto* raw = config.get();
    byId_[raw->id] = raw;
    byName_[raw->name] = raw;
    order_.push_back(raw);
    owned_.push_back(std::move(config));
    return std::nullopt;
}

// Reads one document's entries in order and stops at the first error. Entries registered before it
// stay in the registry; LoadFolder clears them, a direct caller has to deal with them itself.
std::optional<std::string> MasterConfig::LoadDocument(const nlohmann::json& doc, const std::string& origin,
                                                      const ConfigKinds& kinds) {
    FieldReader reader(origin, FieldReader::Lists::Replace, FieldReader::Keys::Strict);
    // ConfigRef::ReadJson appends every nonzero reference here. They are checked later because a
    // target may stand further down or in another file.
    reader.context = &pending_;
    // Every Fail in this block is expected to throw; the lines after one rely on it, such as the
    // use of config after the unknown-kind test.
    try {
        if (!doc.is_object() || !doc.contains("configs") || !doc["configs"].is_array()) {
            reader.Enter("configs");
            reader.Fail("expected an array of configurations");
        }
        const auto& list = doc["configs"];
        reader.Enter("configs");
        for (size_t i = 0; i < list.size(); ++i) {
            // Each Enter on the success path needs its Leave, or the positions reported for later
            // entries would nest under this one.
            reader.Enter(std::to_string(i));
            const auto& entry = list[i];
            if (!entry.is_object()) reader.Fail("expected an object");
            auto field = [&](const char* key) -> const nlohmann::json& {
                if (!entry.contains(key)) {
                    reader.Enter(key);
                    reader.Fail("is missing");
                }
                return entry[key];
            };
            const auto& kindValue = field("kind");
            reader.Enter("kind");
            if (!kindValue.is_string()) reader.Fail("expected the kind's name as a text");
            const auto kind = kindValue.get<std::string>();
            auto config = kinds.Create(kind);
            if (!config) reader.Fail("unknown kind '" + kind + "'");
            reader.Leave();
            reader.Enter("id");
            reader.Read(field("id"), config->id);
            if (config->id == 0) reader.Fail("expected an id other than 0");
            reader.Leave();
            reader.Enter("name");
            reader.Read(field("name"), config->name);
            if (config->name.empty()) reader.Fail("expected a name");
            reader.Leave();
            config->ReadFields(reader, entry);
            // Registered only once its fields are read, so lookups never return a half-read
            // configuration.
            if (auto error = Add(std::move(config))) reader.Fail(*error);
            reader.Leave();
        }
    } catch (const FieldError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Reports the first bad reference only. The kind test is a dynamic_cast supplied by ConfigRef, so
// a reference to a base type also accepts configurations derived from it.
std::optional<std::string> MasterConfig::CheckReferences(
    const std::vector<ConfigReference>& references) const {
    for (const auto& ref : references) {
        auto* target = Find(ref.id);
        if (!target)
            return fmt::format("{}: at '{}': unknown configuration id {} (expected a {})", ref.origin,
                               ref.pointer, ref.id, ref.expectedKind);
        if (!ref.isExpectedKind(*target))
            return fmt::format("{}: at '{}': configuration {} ('{}') is a {}, expected a {}", ref.origin,
                               ref.pointer, ref.id, target->name, target->Kind(), ref.expectedKind);
    }
    return std::nullopt;
}

std::optional<std::string> MasterConfig::Validate() {
    auto error = CheckReferences(pending_);
    // Emptied on failure too, so the next call judges only references read after this one.
    pending_.clear();
    return error;
}

std::optional<std::string> MasterConfig::LoadFolder(const std::filesystem::path& folder,
                                                    const ConfigKinds& kinds, const std::string& manifest) {
    // Every failure empties the whole registry, including configurations present before the call,
    // so no partial content remains.
    auto fail = [&](std::string error) -> std::optional<std::string> {
        Clear();
        return error;
    };
    const auto manifestPath = folder / manifest;
    auto text = engine::ReadFile(manifestPath);
    if (!text) return fail(manifestPath.string() + ": cannot read the content manifest");
    nlohmann::json doc;
    try {
        doc = engine::JsonText::Parse(*text);
    } catch (const engine::JsonTextError& e) {
        return fail(manifestPath.string() + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array())
        return fail(manifestPath.string() + ": at '/files': expected an array of file names");
    const auto& files = doc["files"];
    for (size_t i = 0; i < files.size(); ++i) {
        // The type test must come first, because get<std::string> throws on a value that is not a
        // string.
        if (!files[i].is_string() || !IsSafeFileName(files[i].get<std::string>()))
            return fail(fmt::format("{}: at '/files/{}': expected the name of a file in the content folder",
                                    manifestPath.string(), i));
        const auto path = folder / files[i].get<std::string>();
        auto content = engine::ReadFile(path);
        if (!content) return fail(path.string() + ": cannot read the file");
        nlohmann::json fileDoc;
        try {
            fileDoc = engine::JsonText::Parse(*content);
        } catch (const engine::JsonTextError& e) {
            return fail(path.string() + ": not valid JSON: " + e.what());
        }
        if (auto error = LoadDocument(fileDoc, path.filename().string(), kinds)) return fail(*error);
    }
    // Waits until all files are in, which lets the first file refer to a configuration in the
    // last.
    if (auto error = Validate()) return fail(*error);
    // Runs after Validate, so these checks can count on references that resolve to the right kind.
    if (auto error = kinds.RunChecks(*this)) return fail(manifestPath.filename().string() + ": " + *error);
    return std::nullopt;
}

// The service is borrowed, not owned; null is allowed and means local values only.
void MasterConfig::Initialize(engine::RemoteConfigService* service) {
    service_ = service;
    FetchDataAsync();
}

void MasterConfig::FetchDataAsync() {
    if (!service_) {
        // With no service there is nothing to wait for, so the fetch counts as finished at once.
        fetchCompleted = true;
        return;
    }
    // The service may answer on another thread: continue on the main thread, during a frame.
    ThreadDispatcher::Instance();
    // Both lambdas hold a bare this, so the registry has to outlive the service's answer and the
    // queued job.
    service_->FetchAsync([this](engine::RemoteConfigService::TaskStatus status) {
        ThreadDispatcher::Enqueue([this, status] { FetchComplete(status); });
    });
}

void MasterConfig::FetchComplete(engine::RemoteConfigService::TaskStatus status) {
    using Service = engine::RemoteConfigService;
    // Means the attempt is over, not that it worked: cancelled and faulted fetches set it too.
    fetchCompleted = true;
    if (status == Service::TaskStatus::Cancelled)
        Log::Msg("Fetch cancelled");
    else if (status == Service::TaskStatus::Faulted)
        Log::Msg("Fetch encountered an error.");
    else
        Log::Msg("Fetch completed successfully!");

    if (!service_) return;
    auto info = service_->LastFetchInfo();
    // Once loading is done, a late answer is not activated, which keeps this fetch from changing
    // values after the loading phase.
    if (!info || LoadingPanel::LoadingDone) return;
    // The task status above only picks a log line; whether to activate depends on the service's
    // own fetch record.
    switch (info->status) {
        case Service::FetchStatus::Success:
            Log::Msg(fmt::format("Remote data fetch success (last fetch time {}). Activating...",
                                 info->fetchTimeUnix));
            ActivateAndUpdate();
            break;
        case Service::FetchStatus::Failure:
            if (info->reason == Service::FailureReason::Throttled)
                Log::Msg("Fetch throttled until " + std::to_string(info->throttledUntilUnix));
            else if (info->reason == Service::FailureReason::Error)
                Log::Msg("Fetch failed for unknown reason");
            break;
        case Service::FetchStatus::Pending:
            Log::Msg("Latest Fetch call still pending.");
            break;
    }
}

void MasterConfig::ActivateAndUpdate() {
    if (!service_) return;
    service_->ActivateAsync([this](bool activated) {
        // Queued again because activation has its own callback, and UpdateConfigs modifies
        // configurations that other code reads.
        ThreadDispatcher::Enqueue([this, activated] {
            if (!activated) return;
            Log::Msg("Remote data activation completed");
            UpdateConfigs();
        });
    });
}

// Underscores are ignored wherever they stand, so "1_200" and "_1200" both give 1200. Other
// characters, or a key of underscores alone, give nothing.
std::optional<uint64_t> MasterConfig::ParseRemoteKey(const std::string& key) {
    std::string digits;
    for (char c : key)
        if (c != '_') digits += c;
    // The largest uint64_t has 20 digits, so anything longer is refused, even with leading zeros.
    if (digits.empty() || digits.size() > 20) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying. With value at 1844674407370955161, a last digit
        // of 5 gives exactly UINT64_MAX and passes; 6 lowers the bound to 1844674407370955160 and
        // is refused.
        if (value > (UINT64_MAX - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

// Returns how many overwrites succeeded, not how many configurations changed: keys "12" and "1_2"
// both address id 12, are applied in turn and count separately.
int MasterConfig::UpdateConfigs() {
    Log::Msg("Updating local configs...");
    int applied = 0;
    if (service_) {
        for (const auto& key : service_->ActiveKeys()) {
            auto id = ParseRemoteKey(key);
            // Keys that are no id, or name no loaded configuration, are passed over without a
            // message, so other remote settings can share the service.
            if (!id) continue;
            auto* config = Find(*id);
            if (!config) continue;
            const std::string text = service_->GetValue(key);
            // An empty value counts as no override, so the local configuration keeps its fields.
            if (text.empty()) continue;
            if (config->Overwrite(text, this)) ++applied;
        }
    }
    Log::Msg("Configs updated...");
    return applied;
}

}  // namespace archipel
