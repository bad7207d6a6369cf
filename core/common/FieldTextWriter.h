#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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
        w.out_.reserve(sizeHint);
        w.Write(object);
        return std::move(w.out_);
    }

    // The visitor call of a Fields description.
    template <class T>
    void operator()(const char* key, const T& member) {
        NextEntry();
        WriteString(key);
        out_ += ": ";
        path_.emplace_back(key);
        Write(member);
        path_.pop_back();
    }

private:
    explicit FieldTextWriter(std::string origin) : origin_(std::move(origin)) { path_.reserve(16); }

    template <class T>
    void Write(const T& value) {
        if constexpr (HasCustomJson<T>::value) {
            WriteTree(value.WriteJson());
        } else if constexpr (std::is_same_v<T, bool>) {
            out_ += value ? "true" : "false";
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
                path_.emplace_back(digits, IntegerText(digits, index++));
                Write(element);
                path_.pop_back();
            }
            Close(array, ']');
        } else if constexpr (IsMap<T>::value) {
            const Container object = Open('{');
            for (const auto& [key, element] : value) {
                NextEntry();
                char digits[24];
                std::string_view keyText;
                if constexpr (std::is_same_v<typename T::key_type, std::string>) {
                    keyText = key;
                } else if constexpr (std::is_enum_v<typename T::key_type>) {
                    keyText = {
                        digits,
                        IntegerText(digits, static_cast<std::underlying_type_t<typename T::key_type>>(key))};
                } else {
                    keyText = {digits, IntegerText(digits, key)};
                }
                WriteString(keyText);
                out_ += ": ";
                path_.push_back(keyText);
                Write(element);
                path_.pop_back();
            }
            Close(object, '}');
        } else if constexpr (IsUniquePtr<T>::value || IsOptional<T>::value) {
            if (value)
                Write(*value);
            else
                out_ += "null";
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
        out_ += bracket;
        ++depth_;
        const Container c{empty_};
        empty_ = true;
        return c;
    }
    // Empty containers stay on one line ("{}", "[]"), as the tree dump writes them.
    void Close(Container c, char bracket) {
        --depth_;
        if (!empty_) {
            out_ += '\n';
            out_.append(depth_ * 2, ' ');
        }
        out_ += bracket;
        empty_ = c.outerEmpty;
    }
    void NextEntry() {
        if (empty_) {
            out_ += '\n';
            empty_ = false;
        } else {
            out_ += ",\n";
        }
        out_.append(depth_ * 2, ' ');
    }

    template <class I>
    static size_t IntegerText(char (&digits)[24], I value) {
        return static_cast<size_t>(std::to_chars(digits, digits + sizeof(digits), value).ptr - digits);
    }
    template <class I>
    void WriteInteger(I value) {
        char digits[24];
        out_.append(digits, IntegerText(digits, value));
    }

    void WriteNumber(double value, double largest);
    void WriteString(std::string_view text);
    void WriteTree(const OrderedJson& tree);
    std::string Pointer() const;

    std::string origin_;
    std::string out_;
    size_t depth_ = 0;
    bool empty_ = true;
    // The keys down to the value being written, for the log line of a clamped number.
    std::vector<std::string_view> path_;
};

}  // namespace archipel
