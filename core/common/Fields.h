#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace archipel {

// Records, configurations and their parts describe their members once:
//
//     template <class V> void Fields(V& v) { v("level", level); v("amount", amount); }
//
// The same description reads authored content and save files (FieldReader) and writes them
// (FieldWriter), so the keys, their order and their types cannot drift apart.

using OrderedJson = nlohmann::ordered_json;

// A document that does not hold what the reader expects; the text names where and what.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T, class = void>
struct HasFields : std::false_type {};

class FieldReader;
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

// Hooks for members that need more than the plain rules (polymorphic lists, configuration
// references): a type may define `void ReadJson(FieldReader&, const nlohmann::json&)` and
// `OrderedJson WriteJson() const`.
template <class T, class = void>
struct HasCustomJson : std::false_type {};
template <class T>
struct HasCustomJson<T, std::void_t<decltype(std::declval<T&>().ReadJson(
                                        std::declval<FieldReader&>(), std::declval<const nlohmann::json&>())),
                                    decltype(std::declval<const T&>().WriteJson())>> : std::true_type {};

class FieldReader {
public:
    enum class Lists {
        Replace,  // authored content and overrides: a list in the document replaces the member
        Append,   // save files: entries are appended to a list the constructor already made
    };

    FieldReader(std::string origin, Lists lists) : origin_(std::move(origin)), lists_(lists) {}

    const std::string& Origin() const { return origin_; }
    const std::string& Pointer() const { return pointer_; }
    Lists ListMode() const { return lists_; }

    // For save files: a number that cannot stand in its member (null, which older writers put for
    // infinity and NaN; a "NaN" or "inf" text; a value beyond the member's range) is repaired
    // instead of refusing the whole document. The member takes the nearest value in its range, or
    // keeps its value when there is none (NaN, null); each repair is listed in Repairs().
    void RepairNumbers(bool on) { repairNumbers_ = on; }
    const std::vector<std::string>& Repairs() const { return repairs_; }

    // Reads the members of `object` from the JSON object `doc`; members whose key is absent keep
    // their values, unknown keys are ignored.
    template <class T>
    void ReadObject(const nlohmann::json& doc, T& object) {
        if (!doc.is_object()) Fail("expected an object");
        const nlohmann::json* saved = current_;
        current_ = &doc;
        object.Fields(*this);
        current_ = saved;
    }

    // The visitor call of a Fields description.
    template <class T>
    void operator()(const char* key, T& member) {
        auto it = current_->find(key);
        if (it == current_->end()) return;
        Enter(key);
        Read(*it, member);
        Leave();
    }

    // Reads one value of any supported type.
    template <class T>
    void Read(const nlohmann::json& j, T& out) {
        if constexpr (HasCustomJson<T>::value) {
            out.ReadJson(*this, j);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Fail("expected true or false");
            out = j.get<bool>();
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
            if (!j.is_number()) Fail("expected a number");
            const double v = j.get<double>();
            if constexpr (std::is_same_v<T, float>) {
                if (std::abs(v) > std::numeric_limits<float>::max())
                    Fail("expected a number within float range");
            }
            out = static_cast<T>(v);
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
            if (!out) out = std::make_unique<typename T::element_type>();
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

    [[noreturn]] void Fail(const std::string& what) const {
        throw FieldError(origin_ + ": at '" + pointer_ + "': " + what);
    }

    void Enter(const std::string& key) {
        marks_.push_back(pointer_.size());
        pointer_ += '/';
        // JSON pointer escaping
        for (char c : key) {
            if (c == '~')
                pointer_ += "~0";
            else if (c == '/')
                pointer_ += "~1";
            else
                pointer_ += c;
        }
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

    std::string origin_;
    Lists lists_;
    bool repairNumbers_ = false;
    std::vector<std::string> repairs_;
    std::string pointer_;
    std::vector<size_t> marks_;
    const nlohmann::json* current_ = nullptr;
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
        if constexpr (HasCustomJson<T>::value) {
            return value.WriteJson();
        } else if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return value;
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

}  // namespace archipel
