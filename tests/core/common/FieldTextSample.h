#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Fields.h"

namespace archipel::common_test {

// A record with every kind of member a Fields description can hold, for the text writer and
// reader to be held against the tree-based ones.
enum class SampleKind : int32_t { None = 0, Big = 7, Negative = -3 };

struct SamplePart {
    int32_t level = 0;
    double amount = 0.0;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("amount", amount);
    }
};

struct SampleEmpty {
    template <class V>
    void Fields(V&) {}
};

// A member with its own JSON hooks: written as a nested tree, read from it.
struct SampleHooked {
    std::vector<int32_t> values;
    void ReadJson(FieldReader& reader, const nlohmann::json& j) {
        values.clear();
        for (const auto& e : j.at("values")) {
            int32_t v = 0;
            reader.Read(e, v);
            values.push_back(v);
        }
    }
    OrderedJson WriteJson() const {
        OrderedJson j = OrderedJson::object();
        j["values"] = values;
        j["count"] = values.size();
        return j;
    }
};

struct SampleRecord {
    bool flag = false;
    int32_t small = 0;
    int64_t wide = 0;
    uint64_t id = 0;
    SampleKind kind = SampleKind::None;
    float ratio = 0.0f;
    double amount = 0.0;
    std::string text;
    std::optional<std::string> maybeText;
    std::unique_ptr<SamplePart> part;
    std::vector<SamplePart> parts;
    std::vector<uint64_t> ids;
    std::map<uint64_t, SamplePart> byId;
    std::map<int32_t, uint64_t> slots;
    std::map<SampleKind, double> byKind;
    std::vector<double> numbers;
    SampleEmpty empty;
    std::vector<SampleEmpty> empties;
    SamplePart last;

    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("small", small);
        v("wide", wide);
        v("id", id);
        v("kind", kind);
        v("ratio", ratio);
        v("amount", amount);
        v("text", text);
        v("maybeText", maybeText);
        v("part", part);
        v("parts", parts);
        v("ids", ids);
        v("byId", byId);
        v("slots", slots);
        v("byKind", byKind);
        v("numbers", numbers);
        v("empty", empty);
        v("empties", empties);
        v("last", last);
    }
};

// Filled so that every member and every container shape (empty, one entry, several) shows up.
inline SampleRecord FilledSample() {
    SampleRecord r;
    r.flag = true;
    r.small = -2147483647 - 1;
    r.wide = -9223372036854775807LL - 1;
    r.id = 18446744073709551615ULL;
    r.kind = SampleKind::Negative;
    r.ratio = 0.1f;
    r.amount = 1234.5678;
    r.text = "plain";
    r.maybeText = "maybe";
    r.part = std::make_unique<SamplePart>(SamplePart{3, 0.5});
    r.parts = {{1, 1.0}, {2, 2.5}};
    r.ids = {1, 2, 18446744073709551615ULL};
    r.byId = {{5, {1, 10.0}}, {100000, {2, 1e21}}};
    r.slots = {{-5, 1}, {0, 0}, {7, 99}};
    r.byKind = {{SampleKind::Negative, -1.5}, {SampleKind::Big, 7.0}};
    r.numbers = {0.0, -0.0, 1.0, 3.0e-5};
    r.empties = {{}, {}};
    r.last = {9, 9.75};
    return r;
}

// The text of the tree-based writer: the reference the text writer must equal byte for byte.
template <class T>
std::string TreeText(const T& object) {
    return FieldWriter::WriteObject(object).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace archipel::common_test
