#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/common/Fields.h"

namespace archipel {

// Reads JSON text straight into a Fields description, without the document tree in between (the
// tree cost most of a load).
//
// It takes a text only where it gives exactly what FieldReader gives from the same text. Anything
// else - a syntax error, a value of another type or out of range, a key given twice (in the text
// or in a description), an escape or non-ASCII in a key, keys of a map out of ascending order (the
// order written), a whole number written as 3.0, a member with its own JSON hook, nesting deeper
// than any record - makes it stop and answer false; the caller then reads the text with
// FieldReader into a fresh object, so that its errors, messages and repairs apply. The object it
// was given is then partly filled and must be thrown away. A rule FieldReader gains for values
// this reader takes (a repair of a finite number, say) must be given to it too.
class FieldTextReader {
public:
    template <class T>
    static bool ReadObject(std::string_view text, T& object, FieldReader::Lists lists) {
        FieldTextReader r(text, lists);
        try {
            r.SkipSpace();
            r.ReadFields(object);
            r.SkipSpace();
            return r.p_ == r.end_;
        } catch (const Unsupported&) {
            return false;
        }
    }

    // The visitor call of a Fields description: reads the value at hand when its key is this one.
    // Texts hold the members in the order of the description, so the member after the last one
    // read is tried first, and the whole description is searched only when that misses.
    template <class T>
    void operator()(const char* key, T& member) {
        const int index = match_.index++;
        if (match_.found >= 0 || (match_.tryOnly >= 0 && index != match_.tryOnly)) return;
        if (match_.key != std::string_view(key)) return;
        match_.found = index;
        Read(member);
    }

private:
    struct Unsupported {};

    // The key being looked for in a Fields description, and what came of it.
    struct Match {
        std::string_view key;
        int tryOnly = -1;  // the one member to compare with, or -1 for all
        int index = 0;
        int found = -1;
    };

    // Collects the keys of a description, to find one given twice (FieldReader then reads the
    // value into both members; this reader only into the first).
    struct KeyList {
        std::vector<std::string_view> keys;
        template <class M>
        void operator()(const char* key, M&) {
            keys.emplace_back(key);
        }
        bool Unique() {
            std::sort(keys.begin(), keys.end());
            return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
        }
    };

    FieldTextReader(std::string_view text, FieldReader::Lists lists)
        : p_(text.data()), end_(text.data() + text.size()), lists_(lists) {}

    // Deeper than any record nests; the skipped values of unknown keys are held to it too.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] static void GiveUp() { throw Unsupported{}; }

    template <class T>
    void Read(T& out) {
        if constexpr (HasCustomJson<T>::value) {
            GiveUp();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (Literal("true"))
                out = true;
            else if (Literal("false"))
                out = false;
            else
                GiveUp();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Read(raw);
            out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            out = ReadInteger<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            const double v = ReadDouble();
            if constexpr (std::is_same_v<T, float>) {
                if (v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max()) GiveUp();
            }
            out = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (Literal("null"))
                out.clear();
            else
                ReadString(&out);
        } else if constexpr (IsVector<T>::value) {
            Enter('[');
            if (lists_ == FieldReader::Lists::Replace) out.clear();
            if (!CloseOn(']')) {
                // Built in place: records are large (a building holds six figures with texts).
                do Read(out.emplace_back());
                while (NextOr(']'));
            }
            Leave();
        } else if constexpr (IsMap<T>::value) {
            using K = typename T::key_type;
            Enter('{');
            if (lists_ == FieldReader::Lists::Replace) out.clear();
            if (!CloseOn('}')) {
                bool first = true;
                K last{};
                do {
                    const K key = ReadMapKey<K>();
                    if (!first && !(last < key)) GiveUp();
                    first = false;
                    last = key;
                    Colon();
                    // Keys come in ascending order, so a new entry goes at the end.
                    Read(out.try_emplace(out.end(), key)->second);
                } while (NextOr('}'));
            }
            Leave();
        } else if constexpr (IsUniquePtr<T>::value) {
            if (Literal("null")) {
                out.reset();
                return;
            }
            if (!out) out = engine::MakeRecord<typename T::element_type>();
            Read(*out);
        } else if constexpr (IsOptional<T>::value) {
            if (Literal("null")) {
                out.reset();
                return;
            }
            if (!out) out.emplace();
            Read(*out);
        } else if constexpr (HasFields<T>::value) {
            ReadFields(out);
        } else {
            static_assert(sizeof(T) == 0, "no JSON reading rule for this member type");
        }
    }

    template <class T>
    void ReadFields(T& object) {
        static const bool uniqueKeys = [&] {
            KeyList list;
            object.Fields(list);
            return list.Unique();
        }();
        if (!uniqueKeys) GiveUp();
        Enter('{');
        if (!CloseOn('}')) {
            uint64_t seen = 0;
            int next = 0;
            do {
                const Match outer = match_;
                match_ = Match{ReadKey(), next};
                Colon();
                object.Fields(*this);
                if (match_.found < 0) {
                    match_.tryOnly = -1;
                    match_.index = 0;
                    object.Fields(*this);
                }
                const int found = match_.found;
                match_ = outer;
                if (found < 0) {
                    SkipValue();
                } else {
                    // A key given twice: FieldReader keeps the last; left to it.
                    if (found >= 64 || (seen >> found) & 1u) GiveUp();
                    seen |= uint64_t{1} << found;
                    next = found + 1;
                }
            } while (NextOr('}'));
        }
        Leave();
    }

    template <class T>
    T ReadInteger() {
        const Number n = ScanNumber();
        if (n.kind == Number::Float) GiveUp();
        if (n.kind == Number::Negative) {
            if constexpr (std::is_unsigned_v<T>) {
                GiveUp();
            } else {
                int64_t v = 0;
                if (std::from_chars(n.begin, n.end, v).ec != std::errc()) GiveUp();
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) GiveUp();
                return static_cast<T>(v);
            }
        }
        uint64_t v = 0;
        if (std::from_chars(n.begin, n.end, v).ec != std::errc()) GiveUp();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) GiveUp();
        return static_cast<T>(v);
    }

    // A map key in the form the writer gives it: decimal digits, a minus sign only for signed
    // keys, no leading zero (so that each key has one text).
    template <class K>
    K ReadMapKey() {
        if constexpr (std::is_enum_v<K>) {
            return static_cast<K>(ReadMapKey<std::underlying_type_t<K>>());
        } else if constexpr (std::is_integral_v<K>) {
            const std::string_view text = ReadKey();
            const bool negative = !text.empty() && text[0] == '-';
            const std::string_view digits = text.substr(negative ? 1 : 0);
            if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || negative))) GiveUp();
            if (negative && std::is_unsigned_v<K>) GiveUp();
            K key{};
            const auto result = std::from_chars(text.data(), text.data() + text.size(), key);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) GiveUp();
            return key;
        } else {
            // Text keys may need unescaping; no saved map has them.
            GiveUp();
        }
    }

    struct Number {
        enum Kind { Unsigned, Negative, Float } kind;
        const char* begin;
        const char* end;
    };

    void Enter(char bracket) {
        if (p_ == end_ || *p_ != bracket || ++depth_ > kMaxDepth) GiveUp();
        ++p_;
        SkipSpace();
    }
    void Leave() { --depth_; }
    // Consumes the closing bracket of an empty container.
    bool CloseOn(char bracket) {
        if (p_ == end_ || *p_ != bracket) return false;
        ++p_;
        SkipSpace();
        return true;
    }
    // After an entry: true at a comma (another entry follows), false at the closing bracket.
    bool NextOr(char bracket) {
        SkipSpace();
        if (p_ == end_) GiveUp();
        const char c = *p_++;
        SkipSpace();
        if (c == ',') return true;
        if (c != bracket) GiveUp();
        return false;
    }
    void Colon() {
        SkipSpace();
        if (p_ == end_ || *p_ != ':') GiveUp();
        ++p_;
        SkipSpace();
    }
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word);
    double ReadDouble();
    Number ScanNumber();
    std::string_view ReadKey();
    // Reads a string into `out`, or only checks it when `out` is null.
    void ReadString(std::string* out);
    char Unescaped(char letter);
    void ReadEscapedCodePoint(std::string* out);
    uint32_t ReadHex4();
    // Checks the value of an unknown key as strictly as the tree parser would.
    void SkipValue();

    const char* p_;
    const char* end_;
    FieldReader::Lists lists_;
    int depth_ = 0;
    Match match_;
};

}  // namespace archipel
