#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/TypeName.h"

namespace archipel {

// How an event argument is written into the event journal. Game types may set `describe` where
// they are defined; otherwise the journal shows the type's name with what identifies the object:
// a record's id and configuration id, a component's object name, a point's coordinates.
template <class T>
struct EventArgDescriber {
    static inline nlohmann::json (*describe)(const T&) = nullptr;
};

template <class T>
nlohmann::json DescribeEventArg(const T& value) {
    using V = std::remove_cvref_t<T>;
    if (auto describe = EventArgDescriber<V>::describe) return describe(value);
    if constexpr (std::is_same_v<V, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        return value;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (requires { value.x + value.y + value.z; }) {
        return nlohmann::json::array({value.x, value.y, value.z});
    } else {
        nlohmann::json out{{"type", std::string(engine::TypeNameOf<V>())}};
        if constexpr (requires { value.ID(); }) out["id"] = value.ID();
        if constexpr (requires { value.templateID; }) out["configID"] = value.templateID;
        if constexpr (requires { value.gameObject().Name(); }) out["object"] = value.gameObject().Name();
        return out;
    }
}

// The last events raised, for the console and the debug panel. Off unless someone asks for it,
// so fast simulations pay nothing.
class EventJournal {
public:
    struct Entry {
        std::string name;
        nlohmann::json argument;
    };
    static constexpr size_t kKept = 1000;

    static bool enabled;
    static void Record(const char* name, nlohmann::json argument);
    static std::vector<Entry> Last(size_t count);
    static void Clear();
};

class EventBase {
public:
    explicit EventBase(const char* name);
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    const char* Name() const { return name_; }
    virtual void Clear() = 0;
    virtual size_t Count() const = 0;

    // Every event slot of the program, in declaration order.
    static const std::vector<EventBase*>& All();

private:
    const char* name_;
};

using SubscriptionId = uint64_t;

// One multicast slot. Handlers run synchronously in subscription order. Handlers may subscribe and
// unsubscribe while a raise is under way: a raise calls the handlers that were subscribed when it
// began, and skips one that was removed meanwhile. A throwing handler stops that raise and the
// exception reaches the raiser.
template <class... Args>
class Event final : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    explicit Event(const char* name) : EventBase(name) {}

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++nextId_;
        entries_.push_back({id, std::move(handler), true});
        ++alive_;
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            auto& e = entries_[i];
            if (e.id != id || !e.alive) continue;
            e.alive = false;
            --alive_;
            if (raising_ == 0)
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                dirty_ = true;
            return;
        }
    }

    void Raise(Args... args) {
        if (EventJournal::enabled) Journal(args...);
        if (alive_ == 0) return;
        const size_t count = entries_.size();
        RaiseScope scope(*this);
        // A deque keeps the handlers in place while new subscriptions are appended during the raise.
        for (size_t i = 0; i < count; ++i) {
            auto& e = entries_[i];
            if (e.alive) e.handler(args...);
        }
    }

    size_t Count() const override { return alive_; }

    void Clear() override {
        if (raising_ > 0) {
            for (auto& e : entries_) e.alive = false;
            dirty_ = true;
        } else {
            entries_.clear();
        }
        alive_ = 0;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool alive;
    };

    struct RaiseScope {
        Event& event;
        explicit RaiseScope(Event& e) : event(e) { ++event.raising_; }
        ~RaiseScope() {
            if (--event.raising_ == 0 && event.dirty_) {
                std::erase_if(event.entries_, [](const Entry& e) { return !e.alive; });
                event.dirty_ = false;
            }
        }
    };

    void Journal(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            EventJournal::Record(Name(), nullptr);
        } else if constexpr (sizeof...(Args) == 1) {
            EventJournal::Record(Name(), DescribeEventArg(args...));
        } else {
            EventJournal::Record(Name(), nlohmann::json::array({DescribeEventArg(args)...}));
        }
    }

    std::deque<Entry> entries_;
    SubscriptionId nextId_ = 0;
    size_t alive_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

// Unsubscribes when it goes out of scope or is reset: listeners hold one per slot while active.
class Subscription {
public:
    Subscription() = default;
    template <class... Args, class F>
    Subscription(Event<Args...>& event, F&& handler)
        : unsubscribe_([&event, id = event.Subscribe(std::forward<F>(handler))] { event.Unsubscribe(id); }) {}
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::move(other.unsubscribe_)) {
        other.unsubscribe_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (unsubscribe_) {
            auto call = std::move(unsubscribe_);
            unsubscribe_ = nullptr;
            call();
        }
    }
    bool Active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A set of subscriptions dropped together (typically on disable).
class Subscriptions {
public:
    template <class... Args, class F>
    void Add(Event<Args...>& event, F&& handler) {
        list_.emplace_back(event, std::forward<F>(handler));
    }
    void Clear() { list_.clear(); }
    size_t Size() const { return list_.size(); }

private:
    std::vector<Subscription> list_;
};

}  // namespace archipel
