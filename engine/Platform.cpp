/*
 * Implements the phone services locally: calls are kept in memory and, when a file is set,
 * appended to a log of JSON lines. Notifications, analytics, attribution and links each own a
 * JsonLinesFile, which handles rotation and only warns when writing fails, so a full disk does not
 * stop the game. Remote configuration works in two steps, where a fetch fills a waiting list and
 * an activation makes it the one that lookups read. Platform::Local builds the whole set and
 * decides from the data folder which file each service gets.
 */
#include "engine/Platform.h"

#include <fstream>

#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace archipel::engine {

// The suffix is added to the file name itself, so `links.jsonl` becomes `links.jsonl.1` in the
// same folder.
std::filesystem::path JsonLinesFile::RotatedFile() const {
    auto rotated = file_;
    rotated += ".1";
    return rotated;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) const {
    if (file_.empty()) return;
    std::error_code ec;
    // An error here is not examined, because a folder that could not be made shows up when the
    // file is opened below.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Without indentation, and with line breaks inside texts escaped, a document stays on one
    // line. Invalid UTF-8 is replaced instead of making dump throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    // A file that does not exist yet sets `ec` and skips the rotation. An empty file is not
    // rotated either, so a single line longer than the limit is still written. With a limit of 100
    // bytes, 95 in the file and a line of 10, the file is moved first.
    if (!ec && size > 0 && size + text.size() > maxBytes_) {
        std::filesystem::rename(file_, RotatedFile(), ec);
        if (ec) EngineLog::Warning("Cannot rotate '" + file_.string() + "': " + ec.message());
    }
    // If the rename failed, the line still goes to the end of the old file. Binary mode keeps the
    // line break at one byte, so the size check above counts what is written.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        EngineLog::Warning("Cannot write '" + file_.string() + "'");
        return;
    }
    out << text;
}

// IsInitialized looks at this list, so an empty one leaves the service uninitialized.
void LocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    channels_ = channels;
}

// Nothing is shown when the time comes: the entry stays in the list until CancelAll.
void LocalNotifications::Schedule(const ScheduledNotification& notification) {
    scheduled_.push_back(notification);
    log_.Append({{"op", "schedule"},
                 {"title", notification.title},
                 {"text", notification.text},
                 {"fire_unix", notification.fireUnix}});
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    log_.Append({{"op", "cancel_all"}});
}

namespace {
// Adds the newest event and drops from the front until `kept` remain; with 1000 kept, the 1001st
// event pushes out the first.
void KeepReported(ReportedEvents& events, nlohmann::ordered_json line, size_t kept) {
    events.push_back(std::move(line));
    while (events.size() > kept) events.pop_front();
}
}  // namespace

void LocalAnalytics::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line = {{"event", name}, {"params", parameters}};
    // The file is written before the line is moved into memory, as the move leaves nothing to
    // write.
    log_.Append(line);
    KeepReported(events_, std::move(line), kKeptEvents);
}

// Goes through LogEvent, so impressions also appear in Events() and count towards its limit.
void LocalAnalytics::LogAdImpression(const AdImpression& impression) {
    LogEvent(kAdImpressionEvent, {{"ad_platform", impression.adPlatform},
                                  {"ad_source", impression.adSource},
                                  {"currency", impression.currency},
                                  {"value", impression.value}});
}

// Memory holds the latest value of a name, while the file gets a line for each call.
void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
    log_.Append({{"user_property", name}, {"value", value}});
}

void LocalAttribution::Connect(const std::string& key) {
    // The key is a secret of the build: it is never logged.
    connected_ = !key.empty();
    // Counts calls, including those with an empty key, which also turn the connection off.
    ++connects_;
}

void LocalAttribution::LogEvent(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    // Made an object explicitly, so an event without values is written as {} and not as null. A
    // repeated key keeps its first place and takes the last value.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) fields[key] = value;
    nlohmann::ordered_json line = {{"attribution_event", name}, {"values", fields}};
    log_.Append(line);
    KeepReported(events_, std::move(line), kKeptEvents);
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path file, int64_t nowUnix)
    : file_(std::move(file)), nowUnix_(nowUnix) {}

// Runs to the end before returning and calls `done` on the calling thread. The values read only
// wait in fetched_; lookups see them after ActivateAsync.
void LocalRemoteConfig::FetchAsync(std::function<void(TaskStatus)> done) {
    fetched_.clear();
    error_.clear();
    FetchInfo info;
    info.fetchTimeUnix = nowUnix_;
    TaskStatus status = TaskStatus::Completed;
    const FileRead read = file_.empty() ? FileRead{} : ReadWholeFile(file_, JsonText::kMaxBytes);
    if (read.status != FileRead::Status::Missing) {
        try {
            // Read errors are thrown so that they take the same path as parse errors.
            if (!read.Ok()) throw std::runtime_error(read.error);
            // Limited in depth: every value is dumped back to a text below.
            auto doc = JsonText::Parse<nlohmann::ordered_json>(read.text);
            if (!doc.is_object()) throw std::runtime_error("expected a JSON object of key/value pairs");
            // Texts are stored without their quotes and other values as JSON: "5" and 5 both give
            // the text 5.
            for (auto& [key, value] : doc.items())
                fetched_.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        } catch (const std::exception& e) {
            error_ = file_.string() + ": " + e.what();
            EngineLog::Error("Remote values refused: " + error_);
            // Drops pairs already collected, so a refused file cannot be activated in part.
            fetched_.clear();
            status = TaskStatus::Faulted;
        }
    }
    info.status = status == TaskStatus::Completed ? FetchStatus::Success : FetchStatus::Failure;
    info.reason = status == TaskStatus::Completed ? FailureReason::None : FailureReason::Error;
    // Set before the callback, so that LastFetchInfo called from it describes this fetch.
    info_ = info;
    if (done) done(status);
}

// Replaces the active values as a whole, also by an empty list after a failed fetch. The flag
// tells whether the last fetch brought pairs; they are not compared with the ones active before.
void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    const bool changed = !fetched_.empty();
    active_ = fetched_;
    if (done) done(changed);
}

std::vector<std::string> LocalRemoteConfig::ActiveKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_) keys.push_back(key);
    return keys;
}

// An unknown key gives an empty text, just like a key whose value is empty; ActiveKeys tells the
// two apart.
std::string LocalRemoteConfig::GetValue(const std::string& key) const {
    for (const auto& [k, value] : active_)
        if (k == key) return value;
    return {};
}

bool LocalLinks::Open(const std::string& url) {
    if (url.empty()) return false;
    // Recorded before the opener runs, so addresses that fail to open are listed too. Without an
    // opener the call counts as opened.
    opened_.push_back(url);
    bool opened = true;
    if (systemOpener) opened = systemOpener(url);
    log_.Append(nlohmann::ordered_json{{"url", url}, {"opened", opened}});
    return opened;
}

// An empty data folder must give empty paths: joining it with a file name would yield a relative
// path and write into the working directory.
Platform Platform::Local(const std::filesystem::path& dataFolder,
                         const std::filesystem::path& storeCatalogue) {
    Platform p;
    p.notifications = std::make_unique<LocalNotifications>(
        dataFolder.empty() ? std::filesystem::path() : dataFolder / "notifications.jsonl");
    p.analytics = std::make_unique<LocalAnalytics>(dataFolder.empty() ? std::filesystem::path()
                                                                      : dataFolder / "analytics.jsonl");
    p.attribution = std::make_unique<LocalAttribution>(dataFolder.empty() ? std::filesystem::path()
                                                                          : dataFolder / "attribution.jsonl");
    p.social = std::make_unique<LocalSocial>();
    p.haptics = std::make_unique<LocalHaptics>();
    p.remoteConfig = std::make_unique<LocalRemoteConfig>(
        dataFolder.empty() ? std::filesystem::path() : dataFolder / "remote_config.json");
    p.links = std::make_unique<LocalLinks>(dataFolder.empty() ? std::filesystem::path()
                                                              : dataFolder / "links.jsonl");
    p.ads = std::make_unique<LocalAdMediation>();
    // The store reads its unfinished purchases as soon as it is constructed.
    p.purchases = std::make_unique<LocalStore>(
        storeCatalogue, dataFolder.empty() ? std::filesystem::path() : dataFolder / "store.json");
    return p;
}

}  // namespace archipel::engine
