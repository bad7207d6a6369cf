#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AdMediation.h"
#include "engine/PurchaseService.h"

namespace archipel::engine {

// The phone platform's services, each behind a narrow interface. The local implementations below
// are what the desktop and the console use; tests may put scriptable fakes in their place.

struct ScheduledNotification {
    std::string title;
    std::string text;
    int64_t fireUnix = 0;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual void DismissAll() = 0;
    virtual const std::vector<ScheduledNotification>& Scheduled() const = 0;
};

// The revenue of one advertisement shown, in the analytics service's standard impression event.
struct AdImpression {
    std::string adPlatform;
    std::string adSource;
    std::string currency;
    double value = 0.0;
};

class AnalyticsService {
public:
    // The name of the standard impression event and its parameters.
    static constexpr const char* kAdImpressionEvent = "ad_impression";

    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;
    virtual void LogAdImpression(const AdImpression& impression) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Connect(const std::string& key) = 0;
    virtual void OptIn() = 0;
    virtual bool IsConnected() const = 0;
    // An attribution event: a name and text values, in order.
    virtual void LogEvent(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& values) = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

enum class HapticPattern { Light = 0, Medium = 1, Heavy = 2 };

class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void Play(HapticPattern pattern) = 0;
    virtual const std::vector<HapticPattern>& Played() const = 0;
};

// Appends one JSON document per line to a file of the data folder; silent when no file is set.
// A file that reaches its size limit is moved aside to `file`.1 (replacing the one before), so a
// log of a game that runs for years keeps to twice the limit.
class JsonLinesFile {
public:
    static constexpr uintmax_t kDefaultMaxBytes = uintmax_t{4} << 20;

    explicit JsonLinesFile(std::filesystem::path file = {}, uintmax_t maxBytes = kDefaultMaxBytes)
        : file_(std::move(file)), maxBytes_(maxBytes) {}
    void Append(const nlohmann::ordered_json& line) const;
    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path RotatedFile() const;
    void SetMaxBytes(uintmax_t maxBytes) { maxBytes_ = maxBytes; }

private:
    std::filesystem::path file_;
    uintmax_t maxBytes_;
};

class LocalNotifications final : public NotificationService {
public:
    explicit LocalNotifications(std::filesystem::path file = {}) : log_(std::move(file)) {}
    void Initialize(const std::vector<NotificationChannel>& channels) override;
    bool IsInitialized() const override { return !channels_.empty(); }
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAll() override;
    void DismissAll() override {}
    const std::vector<ScheduledNotification>& Scheduled() const override { return scheduled_; }

private:
    JsonLinesFile log_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
};

// What a local reporting service keeps in memory: the latest events, oldest first. Older ones
// are only in the data folder's file, so a game that runs for days keeps a fixed amount.
using ReportedEvents = std::deque<nlohmann::ordered_json>;

// Every event as one line {"event", "params"}; user properties as {"user_property", "value"}.
class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr size_t kKeptEvents = 1000;

    explicit LocalAnalytics(std::filesystem::path file = {},
                            uintmax_t maxFileBytes = JsonLinesFile::kDefaultMaxBytes)
        : log_(std::move(file), maxFileBytes) {}
    void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    void LogAdImpression(const AdImpression& impression) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    bool CollectionEnabled() const { return collecting_; }
    const ReportedEvents& Events() const { return events_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
    const JsonLinesFile& File() const { return log_; }

private:
    JsonLinesFile log_;
    ReportedEvents events_;
    std::map<std::string, std::string> userProperties_;
    bool collecting_ = false;
};

// Every event as one line {"attribution_event", "values"}.
class LocalAttribution final : public AttributionService {
public:
    static constexpr size_t kKeptEvents = 1000;

    explicit LocalAttribution(std::filesystem::path file = {}) : log_(std::move(file)) {}
    void Connect(const std::string& key) override;
    void OptIn() override { optedIn_ = true; }
    bool IsConnected() const override { return connected_; }
    bool OptedIn() const { return optedIn_; }
    int ConnectCount() const { return connects_; }
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& values) override;
    const ReportedEvents& Events() const { return events_; }

private:
    JsonLinesFile log_;
    ReportedEvents events_;
    bool connected_ = false;
    bool optedIn_ = false;
    int connects_ = 0;
};

class LocalSocial final : public SocialService {
public:
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

class LocalHaptics final : public HapticsService {
public:
    void Play(HapticPattern pattern) override { played_.push_back(pattern); }
    const std::vector<HapticPattern>& Played() const override { return played_; }

private:
    std::vector<HapticPattern> played_;
};

// Opens web addresses in the system's browser (the terms of service, community links).
class LinkService {
public:
    virtual ~LinkService() = default;
    // False when the address is empty or cannot be opened.
    virtual bool Open(const std::string& url) = 0;
    // The addresses opened in this run, oldest first.
    virtual const std::vector<std::string>& Opened() const = 0;
};

// Records every address and writes it as a JSON line to the data folder; hands it to
// `systemOpener` when one is installed (the desktop installs the system browser).
class LocalLinks final : public LinkService {
public:
    static inline std::function<bool(const std::string& url)> systemOpener;

    explicit LocalLinks(std::filesystem::path file = {}) : log_(std::move(file)) {}
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const override { return opened_; }

private:
    JsonLinesFile log_;
    std::vector<std::string> opened_;
};

// The remote-configuration service: a fetch, then an activation, then values by key.
class RemoteConfigService {
public:
    enum class TaskStatus { Completed = 0, Faulted = 1, Cancelled = 2 };
    enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
    enum class FailureReason { None = 0, Throttled = 1, Error = 2 };
    struct FetchInfo {
        FetchStatus status = FetchStatus::Pending;
        FailureReason reason = FailureReason::None;
        int64_t fetchTimeUnix = 0;
        int64_t throttledUntilUnix = 0;
    };

    virtual ~RemoteConfigService() = default;
    // Completion may come on another thread; callers continue on the main thread themselves.
    virtual void FetchAsync(std::function<void(TaskStatus)> done) = 0;
    virtual std::optional<FetchInfo> LastFetchInfo() const = 0;
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    virtual std::vector<std::string> ActiveKeys() const = 0;
    virtual std::string GetValue(const std::string& key) const = 0;
};

// Reads key/value pairs from a JSON object file: each key a configuration id, each value a JSON
// object (or its text). A missing file is an empty, successful fetch; a broken one is a failed fetch.
class LocalRemoteConfig final : public RemoteConfigService {
public:
    explicit LocalRemoteConfig(std::filesystem::path file = {}, int64_t nowUnix = 0);
    void FetchAsync(std::function<void(TaskStatus)> done) override;
    std::optional<FetchInfo> LastFetchInfo() const override { return info_; }
    void ActivateAsync(std::function<void(bool)> done) override;
    std::vector<std::string> ActiveKeys() const override;
    std::string GetValue(const std::string& key) const override;

    const std::filesystem::path& File() const { return file_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path file_;
    int64_t nowUnix_ = 0;
    std::optional<FetchInfo> info_;
    std::vector<std::pair<std::string, std::string>> fetched_;
    std::vector<std::pair<std::string, std::string>> active_;
    std::string error_;
};

struct Platform {
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AttributionService> attribution;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<HapticsService> haptics;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<LinkService> links;
    std::unique_ptr<AdMediationService> ads;
    std::unique_ptr<PurchaseService> purchases;

    // The local services; with a data folder, notifications and analytics are also written there
    // as JSON lines, and the local store keeps its unfinished purchases there. The store's products
    // are read from `storeCatalogue`.
    static Platform Local(const std::filesystem::path& dataFolder = {},
                          const std::filesystem::path& storeCatalogue = {});
};

}  // namespace archipel::engine
