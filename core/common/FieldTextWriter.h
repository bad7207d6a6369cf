#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/common/Fields.h"

namespace archipel {

// Writes a Fields description straight to indented JSON text: the same bytes as
// FieldWriter::WriteObject(object).dump(2), without building the ordered tree in between (the
// tree cost most of a save, and the game saves every minute and at every pause).
//
// A number that is not finite is never written as null, which no reader could take back: it is
// logged with the place where it sits and written as the nearest finite value of its own type
// (NaN as 0, an infinite float as the largest float, so that a float member still reads back).
class FieldTextWriter {
public:
    // The text of `object`; `origin` names the document in the log lines.
    template <class T>
    static std::string WriteObject(const T& object, std::string origin, size_t sizeHint = 0) {
        FieldTextWriter w(std::move(origin));
        w.out_.resize(sizeHint > 0 ? sizeHint : 4096);
        w.Write(object);
        w.out_.resize(w.used_);
        return std::move(w.out_);
    }

    // The visitor call of a Fields description.
    template <class T>
    void operator()(const char* key, const T& member) {
        EnterKey(KeyEntry(key));
        Write(member);
        LeaveKey();
    }

private:
    explicit FieldTextWriter(std::string origin) : origin_(std::move(origin)) {}

    template <class T>
    void Write(const T& value) {
        if constexpr (HasCustomJson<T>::value) {
            WriteTree(value.WriteJson());
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value)
                Append("true", 4);
            else
                Append("false", 5);
        } else if constexpr (std::is_enum_v<T>) {
            WriteInteger(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            WriteInteger(value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteNumber(static_cast<double>(value), std::numeric_limits<float>::max());
        } else if constexpr (std::is_floating_point_v<T>) {
            WriteNumber(static_cast<double>(value), std::numeric_limits<double>::max());
        } else if constexpr (std::is_same_v<T, std::string>) {
            WriteString(value);
        } else if constexpr (IsVector<T>::value) {
            const Container array = Open('[');
            size_t index = 0;
            for (const auto& element : value) {
                NextEntry();
                char digits[24];
                EnterKey({digits, IntegerText(digits, index++)});
                Write(element);
                LeaveKey();
            }
            Close(array, ']');
        } else if constexpr (IsMap<T>::value) {
            using K = typename T::key_type;
            const Container object = Open('{');
            for (const auto& [key, element] : value) {
                NextEntry();
                char digits[24];
                std::string_view keyText;
                if constexpr (std::is_same_v<K, std::string>) {
                    keyText = key;
                    WriteString(keyText);
                } else {
                    if constexpr (std::is_enum_v<K>)
                        keyText = {digits, IntegerText(digits, static_cast<std::underlying_type_t<K>>(key))};
                    else
                        keyText = {digits, IntegerText(digits, key)};
                    // Digits need no escaping.
                    char* at = Grow(keyText.size() + 2);
                    at[0] = '"';
                    std::memcpy(at + 1, keyText.data(), keyText.size());
                    at[keyText.size() + 1] = '"';
                }
                Append(": ", 2);
                EnterKey(keyText);
                Write(element);
                LeaveKey();
            }
            Close(object, '}');
        } else if constexpr (IsUniquePtr<T>::value || IsOptional<T>::value) {
            if (value)
                Write(*value);
            else
                Append("null", 4);
        } else if constexpr (HasFields<T>::value) {
            const Container object = Open('{');
            const_cast<T&>(value).Fields(*this);
            Close(object, '}');
        } else {
            static_assert(sizeof(T) == 0, "no JSON writing rule for this member type");
        }
    }

    // An open object or array: whether an entry was written before it, to be restored on close.
    struct Container {
        bool outerEmpty;
    };
    Container Open(char bracket) {
        *Grow(1) = bracket;
        ++depth_;
        const Container c{empty_};
        empty_ = true;
        return c;
    }
    // Empty containers stay on one line ("{}", "[]"), as the tree dump writes them.
    void Close(Container c, char bracket) {
        --depth_;
        char* at = Room(depth_ * 2 + kSlack);
        if (!empty_) at = LineBreak(at);
        *at++ = bracket;
        used_ = static_cast<size_t>(at - out_.data());
        empty_ = c.outerEmpty;
    }
    // The separator and the indentation before an entry.
    void NextEntry() { used_ = static_cast<size_t>(EntryStart(Room(depth_ * 2 + kSlack)) - out_.data()); }
    char* EntryStart(char* at) {
        if (!empty_) *at++ = ',';
        empty_ = false;
        return LineBreak(at);
    }
    // A line break and the indentation of the current depth, written in whole blocks of spaces
    // (the room asked for covers the overshoot, which later text overwrites).
    char* LineBreak(char* at) const {
        static constexpr char kSpaces[] = "                ";
        *at++ = '\n';
        const size_t indent = depth_ * 2;
        for (size_t i = 0; i < indent; i += 16) std::memcpy(at + i, kSpaces, 16);
        return at + indent;
    }
    static constexpr size_t kSlack = 32;
    // Makes sure `count` more characters fit at the end and gives where they go; the caller sets
    // used_ past what it wrote. The text is written into a string kept larger than needed and cut
    // to size at the end.
    char* Room(size_t count) {
        if (used_ + count > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + count));
        return out_.data() + used_;
    }
    char* Grow(size_t count) {
        char* at = Room(count);
        used_ += count;
        return at;
    }
    void Append(const char* text, size_t count) { std::memcpy(Grow(count), text, count); }

    template <class I>
    static size_t IntegerText(char (&digits)[24], I value) {
        return static_cast<size_t>(std::to_chars(digits, digits + sizeof(digits), value).ptr - digits);
    }
    template <class I>
    void WriteInteger(I value) {
        char* at = Room(24);
        used_ += static_cast<size_t>(std::to_chars(at, at + 24, value).ptr - at);
    }

    // The entry of a member: separator, indentation, the quoted key and ": ". Gives the key.
    std::string_view KeyEntry(const char* key);
    void WriteNumber(double value, double largest);
    void WriteString(std::string_view text);
    void WriteTree(const OrderedJson& tree);
    std::string Pointer() const;

    // The keys down to the value being written, for the log line of a clamped number; deeper
    // ones than it holds are left out of it.
    void EnterKey(std::string_view key) {
        if (pathDepth_ < path_.size()) path_[pathDepth_] = key;
        ++pathDepth_;
    }
    void LeaveKey() { --pathDepth_; }

    std::string origin_;
    std::string out_;
    size_t used_ = 0;
    size_t depth_ = 0;
    bool empty_ = true;
    std::array<std::string_view, 32> path_;
    size_t pathDepth_ = 0;
    struct KnownKey {
        const char* key = nullptr;
        size_t length = 0;
        // Keys short enough and needing no escape are kept written out ("key": ), padded to the
        // full array, so that they are copied in one fixed-size block.
        bool ready = false;
        std::array<char, 48> entry{};
    };
    std::array<KnownKey, 128> knownKeys_;
};

}  // namespace archipel
