#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TweenHandle.h"

namespace archipel::engine {

// Records, configurations, components and their parts describe their members once:
//
//     template <class V> void Fields(V& v) { v("level", level); v("amount", amount); }
//
// The same description reads authored content and save files (FieldReader) and writes them
// (FieldWriter), so the keys, their order and their types cannot drift apart.

using OrderedJson = nlohmann::ordered_json;

// A document that does not hold what the reader expects. The text names the document (when the
// reader knew it), the JSON pointer of the value and what was expected.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& text) : std::runtime_error(text), what_(text) {}
    FieldError(std::string origin, std::string pointer, std::string what)
        : std::runtime_error(Compose(origin, pointer, what)),
          origin_(std::move(origin)),
          pointer_(std::move(pointer)),
          what_(std::move(what)) {}

    // An error about the member `key` of the object being read (checks after reading).
    static FieldError AtKey(std::string_view key, std::string what) {
        return FieldError({}, "/" + EscapePointer(key), std::move(what));
    }

    // Empty when the reader did not know which document it read.
    const std::string& Origin() const { return origin_; }
    const std::string& Pointer() const { return pointer_; }
    const std::string& What() const { return what_; }

    static std::string EscapePointer(std::string_view key) {
        std::string out;
        for (char c : key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
        return out;
    }

private:
    static std::string Compose(const std::string& origin, const std::string& pointer,
                               const std::string& what) {
        return (origin.empty() ? std::string() : origin + ": ") + "at '" + pointer + "': " + what;
    }

    std::string origin_;
    std::string pointer_;
    std::string what_;
};

class FieldReader;

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldReader&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

// A record held by pointer is made by its own `static std::unique_ptr<T> Create()` when it has
// one (a framework record whose feature makes a richer kind), else as a plain T.
template <class T, class = void>
struct HasCreate : std::false_type {};
template <class T>
struct HasCreate<T, std::void_t<decltype(T::Create())>> : std::true_type {};
template <class T>
std::unique_ptr<T> MakeRecord() {
    if constexpr (HasCreate<T>::value)
        return T::Create();
    else
        return std::make_unique<T>();
}

// Hooks for members that need more than the plain rules (polymorphic lists, configuration
// references, the adapters below): a type may define `void ReadJson(FieldReader&, const
// nlohmann::json&)` and `OrderedJson WriteJson() const`.
template <class T, class = void>
struct HasCustomRead : std::false_type {};
template <class T>
struct HasCustomRead<T, std::void_t<decltype(std::declval<T&>().ReadJson(
                            std::declval<FieldReader&>(), std::declval<const nlohmann::json&>()))>>
    : std::true_type {};
template <class T, class = void>
struct HasCustomWrite : std::false_type {};
template <class T>
struct HasCustomWrite<T, std::void_t<decltype(std::declval<const T&>().WriteJson())>> : std::true_type {};
template <class T>
struct HasCustomJson : std::bool_constant<HasCustomRead<T>::value && HasCustomWrite<T>::value> {};

// The hook for types that cannot have members (enumerations with names, ids read by name): a
// function `void ReadField(FieldReader&, const nlohmann::json&, T&)` in the type's namespace
// (or a friend of its class), found by argument-dependent lookup.
template <class T, class = void>
struct HasReadField : std::false_type {};
template <class T>
struct HasReadField<
    T, std::void_t<decltype(ReadField(std::declval<FieldReader&>(), std::declval<const nlohmann::json&>(),
                                      std::declval<T&>()))>> : std::true_type {};

class FieldReader {
public:
    enum class Lists {
        Replace,  // authored content and overrides: a list in the document replaces the member
        Append,   // save files: entries are appended to a list the constructor already made
    };
    enum class Keys {
        Ignore,  // save files and overrides: keys a description does not name are skipped
        Strict,  // authored content: a key no description names is an error (a misspelt field)
    };

    FieldReader(std::string origin, Lists lists, Keys keys = Keys::Ignore, std::string pointer = {})
        : origin_(std::move(origin)), lists_(lists), keys_(keys), pointer_(std::move(pointer)) {}

    const std::string& Origin() const { return origin_; }
    const std::string& Pointer() const { return pointer_; }
    Lists ListMode() const { return lists_; }
    Keys KeyMode() const { return keys_; }

    // For save files: a number that cannot stand in its member (null, which older writers put for
    // infinity and NaN; a "NaN" or "inf" text; a value beyond the member's range) is repaired
    // instead of refusing the whole document. The member takes the nearest value in its range, or
    // keeps its value when there is none (NaN, null); each repair is listed in Repairs().
    void RepairNumbers(bool on) { repairNumbers_ = on; }
    const std::vector<std::string>& Repairs() const { return repairs_; }

    // Reads the members of `object` from the JSON object `doc`; members whose key is absent keep
    // their values. Keys the description does not name are skipped, or refused with Keys::Strict
    // unless listed in `alsoAllowed` (keys the caller reads itself, such as "kind" or "type").
    template <class T>
    void ReadObject(const nlohmann::json& doc, T& object,
                    std::initializer_list<std::string_view> alsoAllowed = {}) {
        if (!doc.is_object()) Fail("expected an object");
        const nlohmann::json* saved = current_;
        std::vector<std::string_view> named;
        std::vector<std::string_view>* savedNamed = named_;
        current_ = &doc;
        named_ = &named;
        object.Fields(*this);
        current_ = saved;
        named_ = savedNamed;
        if (keys_ == Keys::Strict) CheckKeys(doc, named, alsoAllowed);
    }

    // Refuses, with Keys::Strict, every key of `doc` that is neither in `named` nor in `alsoAllowed`.
    void CheckKeys(const nlohmann::json& doc, const std::vector<std::string_view>& named,
                   std::initializer_list<std::string_view> alsoAllowed = {}) {
        if (keys_ != Keys::Strict || !doc.is_object()) return;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            for (auto n : named) known = known || n == key;
            for (auto n : alsoAllowed) known = known || n == key;
            if (known) continue;
            Enter(key);
            std::string what = "unknown field";
            if (auto near = Nearest(key, named)) what += " (did you mean '" + std::string(*near) + "'?)";
            if (named.empty())
                what += "; this object has no fields";
            else {
                what += "; the fields are";
                for (size_t i = 0; i < named.size(); ++i) what += (i ? ", " : " ") + std::string(named[i]);
            }
            Fail(what);
        }
    }

    // The visitor call of a Fields description. Adapters (ColorField) come as temporaries.
    template <class T>
    void operator()(const char* key, T&& member) {
        if (named_) named_->push_back(key);
        auto it = current_->find(key);
        if (it == current_->end()) return;
        Enter(key);
        Read(*it, member);
        Leave();
    }

    // Reads one value of any supported type.
    template <class T>
    void Read(const nlohmann::json& j, T& out) {
        if constexpr (HasCustomRead<T>::value) {
            out.ReadJson(*this, j);
        } else if constexpr (HasReadField<T>::value) {
            ReadField(*this, j, out);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Fail("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_same_v<T, Ease>) {
            if (!j.is_string()) Fail("expected the name of an ease (\"OutBack\")");
            auto ease = ParseEase(j.get<std::string>());
            if (!ease) Fail("unknown ease '" + j.get<std::string>() + "'");
            out = *ease;
        } else if constexpr (std::is_same_v<T, LoopType>) {
            auto type = j.is_string() ? ParseLoopType(j.get<std::string>()) : std::nullopt;
            if (!type) Fail("expected \"Restart\" or \"Yoyo\"");
            out = *type;
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            U raw{};
            Read(j, raw);
            out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            if (repairNumbers_ && RepairNumber(j, out)) return;
            out = ReadInteger<T>(j);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (repairNumbers_ && RepairNumber(j, out)) return;
            out = ReadNumber<T>(j);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            out = ReadVec3(j);
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            // Kept as written, for a reader that runs later (lists of polymorphic kinds).
            out = j;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_null()) {
                out.clear();
                return;
            }
            if (!j.is_string()) Fail("expected a text");
            out = j.get<std::string>();
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) Fail("expected an array");
            if (lists_ == Lists::Replace) out.clear();
            for (size_t i = 0; i < j.size(); ++i) {
                Enter(std::to_string(i));
                typename T::value_type element{};
                Read(j[i], element);
                out.push_back(std::move(element));
                Leave();
            }
        } else if constexpr (IsMap<T>::value) {
            if (!j.is_object()) Fail("expected an object");
            if (lists_ == Lists::Replace) out.clear();
            for (auto it = j.begin(); it != j.end(); ++it) {
                Enter(it.key());
                using K = typename T::key_type;
                K key = ParseKey<K>(it.key());
                auto existing = out.find(key);
                if (existing == out.end()) existing = out.emplace(key, typename T::mapped_type{}).first;
                Read(it.value(), existing->second);
                Leave();
            }
        } else if constexpr (IsUniquePtr<T>::value) {
            if (j.is_null()) {
                out.reset();
                return;
            }
            if (!out) out = MakeRecord<typename T::element_type>();
            Read(j, *out);
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                out.reset();
                return;
            }
            if (!out) out.emplace();
            Read(j, *out);
        } else if constexpr (HasFields<T>::value) {
            if (!j.is_object()) Fail("expected an object");
            ReadObject(j, out);
        } else {
            static_assert(sizeof(T) == 0, "no JSON reading rule for this member type");
        }
    }

    // The one reading of a vector: [x, y, z], or [x, y] with z = 0 (a position or size on the
    // plane of the interface).
    Vec3 ReadVec3(const nlohmann::json& j) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail("expected [x, y] or [x, y, z]");
        Vec3 v;
        float* parts[3] = {&v.x, &v.y, &v.z};
        for (size_t i = 0; i < j.size(); ++i) {
            Enter(std::to_string(i));
            *parts[i] = ReadNumber<float>(j[i]);
            Leave();
        }
        return v;
    }

    // An enumeration whose values count up from 0, authored by number or by name; `what` says
    // what it is in an error ("a child alignment"). For ReadField hooks.
    template <class E, class Names>
    void ReadNamed(const nlohmann::json& j, E& out, const Names& names, const char* what) {
        const size_t count = std::size(names);
        if (j.is_number_integer()) {
            const auto number = j.get<int64_t>();
            if (number >= 0 && static_cast<size_t>(number) < count) {
                out = static_cast<E>(number);
                return;
            }
        } else if (j.is_string()) {
            const auto text = j.get<std::string>();
            for (size_t i = 0; i < count; ++i)
                if (names[i] == text) {
                    out = static_cast<E>(i);
                    return;
                }
        }
        std::string accepted;
        for (size_t i = 0; i < count; ++i)
            accepted += (i ? ", " : "") + std::to_string(i) + " or \"" + std::string(names[i]) + "\"";
        Fail(std::string("expected ") + what + ": " + accepted);
    }

    [[noreturn]] void Fail(const std::string& what) const { throw FieldError(origin_, pointer_, what); }
    // Fails at the member `key` of the object being read (checks after reading it).
    [[noreturn]] void FailAt(std::string_view key, const std::string& what) {
        Enter(std::string(key));
        Fail(what);
    }

    void Enter(const std::string& key) {
        marks_.push_back(pointer_.size());
        pointer_ += '/';
        pointer_ += FieldError::EscapePointer(key);
    }
    void Leave() {
        pointer_.resize(marks_.back());
        marks_.pop_back();
    }

    // Extra data a custom reader may want (for example, where to report configuration references).
    void* context = nullptr;

private:
    // +1 or -1 for an infinity text, 0 for a NaN text or null; nothing for anything else.
    static std::optional<int> NonFiniteSign(const nlohmann::json& j) {
        if (j.is_null()) return 0;
        if (!j.is_string()) return std::nullopt;
        std::string text;
        for (char c : j.get_ref<const std::string&>())
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int sign = 1;
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            sign = text[0] == '-' ? -1 : 1;
            text.erase(0, 1);
        }
        if (text == "nan") return 0;
        if (text == "inf" || text == "infinity") return sign;
        return std::nullopt;
    }

    // Repairs a number member in place when `j` cannot stand in it; false when `j` is read as usual
    // (it fits, or it is not a number at all and fails as usual).
    template <class T>
    bool RepairNumber(const nlohmann::json& j, T& out) {
        constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
        constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
        double wanted = 0.0;
        if (auto sign = NonFiniteSign(j)) {
            if (*sign == 0) {
                repairs_.push_back(origin_ + ": at '" + pointer_ + "': not a number, kept " + Text(out));
                return true;
            }
            wanted = *sign > 0 ? std::numeric_limits<double>::infinity()
                               : -std::numeric_limits<double>::infinity();
        } else if (j.is_number_float()) {
            wanted = j.get<double>();
            // In range it is read as usual (a fraction in a whole-number member is a broken file).
            if (wanted >= lo && (wanted < hi || (wanted == hi && ExactMax<T>()))) return false;
        } else if (j.is_number_integer() && std::is_integral_v<T>) {
            if (j.is_number_unsigned()) {
                if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
                wanted = hi * 2;
            } else {
                const int64_t v = j.get<int64_t>();
                if (v >= static_cast<int64_t>(std::numeric_limits<T>::lowest()) &&
                    (v < 0 ||
                     static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max())))
                    return false;
                wanted = static_cast<double>(v);
            }
        } else {
            return false;
        }
        if constexpr (std::is_integral_v<T>)
            out = wanted <= lo ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
        else
            out = static_cast<T>(std::clamp(wanted, lo, hi));
        repairs_.push_back(origin_ + ": at '" + pointer_ + "': out of range, set to " + Text(out));
        return true;
    }

    // Whether the largest value of T is a double exactly: not for 64-bit integers, whose maximum
    // rounds up to 2^63 or 2^64, one past the range.
    template <class T>
    static constexpr bool ExactMax() {
        return !std::is_integral_v<T> ||
               std::numeric_limits<T>::digits <= std::numeric_limits<double>::digits;
    }

    template <class T>
    static std::string Text(T value) {
        return nlohmann::json(value).dump();
    }

    template <class T>
    T ReadNumber(const nlohmann::json& j) {
        if (!j.is_number()) Fail("expected a number");
        const double v = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::abs(v) > std::numeric_limits<float>::max()) Fail("expected a number within float range");
        }
        return static_cast<T>(v);
    }

    template <class T>
    T ReadInteger(const nlohmann::json& j) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                Fail("expected a whole number in range");
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) Fail("expected a whole number that is not negative");
                if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    Fail("expected a whole number in range");
            } else {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    Fail("expected a whole number in range");
            }
            return static_cast<T>(v);
        }
        if (j.is_number_float()) {
            // Some writers put whole numbers as 3.0.
            const double v = j.get<double>();
            const double max = static_cast<double>(std::numeric_limits<T>::max());
            if (std::trunc(v) == v && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
                (v < max || (v == max && ExactMax<T>())))
                return static_cast<T>(v);
        }
        Fail("expected a whole number");
    }

    template <class K>
    K ParseKey(const std::string& text) {
        if constexpr (std::is_same_v<K, std::string>) {
            return text;
        } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
            nlohmann::json number;
            try {
                size_t used = 0;
                if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
                    Fail("expected a decimal key");
                if (text[0] == '-') {
                    const long long v = std::stoll(text, &used);
                    number = static_cast<int64_t>(v);
                } else {
                    const unsigned long long v = std::stoull(text, &used);
                    number = static_cast<uint64_t>(v);
                }
                if (used != text.size()) Fail("expected a decimal key");
            } catch (const std::logic_error&) {
                Fail("expected a decimal key");
            }
            if constexpr (std::is_enum_v<K>) {
                std::underlying_type_t<K> raw = ReadInteger<std::underlying_type_t<K>>(number);
                return static_cast<K>(raw);
            } else {
                return ReadInteger<K>(number);
            }
        } else {
            static_assert(sizeof(K) == 0, "unsupported map key type");
        }
    }

    // The described key a misspelling most likely meant: same letters but for case, or at most
    // two edits away.
    static std::optional<std::string_view> Nearest(const std::string& key,
                                                   const std::vector<std::string_view>& named) {
        std::optional<std::string_view> best;
        size_t bestDistance = 3;
        for (auto candidate : named) {
            const size_t d = Distance(Lower(key), Lower(std::string(candidate)));
            if (d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
        return best;
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    static size_t Distance(const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    std::string origin_;
    Lists lists_;
    Keys keys_;
    bool repairNumbers_ = false;
    std::vector<std::string> repairs_;
    std::string pointer_;
    std::vector<size_t> marks_;
    const nlohmann::json* current_ = nullptr;
    std::vector<std::string_view>* named_ = nullptr;
};

class FieldWriter {
public:
    template <class T>
    static OrderedJson WriteObject(const T& object) {
        FieldWriter w;
        const_cast<T&>(object).Fields(w);
        return std::move(w.out_);
    }

    template <class T>
    void operator()(const char* key, const T& member) {
        out_[key] = Write(member);
    }

    template <class T>
    static OrderedJson Write(const T& value) {
        if constexpr (HasCustomWrite<T>::value) {
            return value.WriteJson();
        } else if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_same_v<T, Ease>) {
            return std::string(EaseName(value));
        } else if constexpr (std::is_same_v<T, LoopType>) {
            return std::string(LoopTypeName(value));
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return value;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return OrderedJson::array({value.x, value.y, value.z});
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            return OrderedJson::parse(value.dump());
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (IsVector<T>::value) {
            OrderedJson array = OrderedJson::array();
            for (const auto& e : value) array.push_back(Write(e));
            return array;
        } else if constexpr (IsMap<T>::value) {
            OrderedJson object = OrderedJson::object();
            for (const auto& [k, v] : value) object[KeyText(k)] = Write(v);
            return object;
        } else if constexpr (IsUniquePtr<T>::value || IsOptional<T>::value) {
            if (!value) return nullptr;
            return Write(*value);
        } else if constexpr (HasFields<T>::value) {
            return WriteObject(value);
        } else {
            static_assert(sizeof(T) == 0, "no JSON writing rule for this member type");
        }
    }

private:
    FieldWriter() : out_(OrderedJson::object()) {}

    template <class K>
    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            return std::to_string(key);
        }
    }

    OrderedJson out_;
};

// The description a component reads its scene fields by: the most derived class's Fields(v),
// which includes its bases' by calling theirs. Without one, the base's description applies.
template <class Derived, class Base>
void ComponentOf<Derived, Base>::ReadFields(FieldReader& reader, const nlohmann::json& fields) {
    if constexpr (HasFields<Derived>::value)
        reader.ReadObject(fields, static_cast<Derived&>(*this), {"type"});
    else
        Base::ReadFields(reader, fields);
}

}  // namespace archipel::engine
