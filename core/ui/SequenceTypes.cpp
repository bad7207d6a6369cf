/*
 * Converts authored JSON into the sequence enums and single sequence flags back into names. Text
 * and list input both resolve each name through ReadName, which searches the same table as
 * SequenceTypeName. Parsing errors are raised as ContentError, and the field overload passes their
 * message to the reader. The other enums go straight to ReadNamed with their name arrays, whose
 * order has to match the enum values.
 */
#include "core/ui/SequenceTypes.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

namespace {

// One row per single flag, without None. A new flag needs a row here, a larger array size and a
// wider kAllTypes.
constexpr std::array<std::pair<SequenceTypes, std::string_view>, 18> kNames = {{
    {SequenceTypes::Fade, "Fade"},
    {SequenceTypes::Fly, "Fly"},
    {SequenceTypes::Move, "Move"},
    {SequenceTypes::Scale, "Scale"},
    {SequenceTypes::Rotate, "Rotate"},
    {SequenceTypes::Show, "Show"},
    {SequenceTypes::Hide, "Hide"},
    {SequenceTypes::Animation, "Animation"},
    {SequenceTypes::Sequence, "Sequence"},
    {SequenceTypes::Particle, "Particle"},
    {SequenceTypes::Wait, "Wait"},
    {SequenceTypes::Event, "Event"},
    {SequenceTypes::Shake, "Shake"},
    {SequenceTypes::Punch, "Punch"},
    {SequenceTypes::ResetPosition, "ResetPosition"},
    {SequenceTypes::ResetRotation, "ResetRotation"},
    {SequenceTypes::ResetScale, "ResetScale"},
    {SequenceTypes::Color, "Color"},
}};

// All 18 flag bits set, 262143, which is the largest number accepted.
constexpr int32_t kAllTypes = (1 << 18) - 1;

[[noreturn]] void Fail(const std::string& what) {
    throw engine::ContentError(
        "expected sequence types (a number, names such as \"Fade|Wait\" or a list of "
        "names): " +
        what);
}

// The match is exact and case-sensitive: "fade" is refused.
SequenceTypes ReadName(std::string_view name) {
    for (const auto& [type, text] : kNames)
        if (text == name) return type;
    Fail("unknown type '" + std::string(name) + "'");
}

}  // namespace

// Only a single flag has a name. None and combinations such as Fade|Wait (1025) match no row and
// give an empty view.
std::string_view SequenceTypeName(SequenceTypes single) {
    for (const auto& [type, text] : kNames)
        if (type == single) return text;
    return {};
}

SequenceTypes ReadSequenceTypes(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that a number too large for the enum is refused before the cast could
        // cut it down.
        const auto number = value.get<int64_t>();
        if (number < 0 || number > kAllTypes) Fail(std::to_string(number) + " is out of range");
        return static_cast<SequenceTypes>(number);
    }
    SequenceTypes out = SequenceTypes::None;
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        size_t start = 0;
        // "Fade | Wait" splits at index 5 into "Fade " and " Wait", which are trimmed and combined
        // to 1 | 1024 = 1025. Empty pieces are skipped, so "Fade|" reads as Fade and an empty text
        // as None.
        while (start <= text.size()) {
            const size_t bar = text.find('|', start);
            std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            while (!part.empty() && part.front() == ' ') part.erase(part.begin());
            while (!part.empty() && part.back() == ' ') part.pop_back();
            if (!part.empty()) out = out | ReadName(part);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        return out;
    }
    if (value.is_array()) {
        for (const auto& name : value) {
            if (!name.is_string()) Fail("a list holds names only");
            // List entries are neither trimmed nor split, so "Fade|Wait" as one entry is an
            // unknown name. An empty list gives None.
            out = out | ReadName(name.get<std::string>());
        }
        return out;
    }
    Fail("not a number, a text or a list");
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, SequenceTypes& out) {
    try {
        out = ReadSequenceTypes(value);
    } catch (const engine::ContentError& e) {
        reader.Fail(e.what());
    }
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, FlowTypes& out) {
    reader.ReadNamed(value, out, kFlowTypeNames, "a flow");
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, MotionTypes& out) {
    reader.ReadNamed(value, out, kMotionTypeNames, "a motion type");
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, FlyDirections& out) {
    reader.ReadNamed(value, out, kFlyDirectionNames, "a fly direction");
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ControlTypes& out) {
    reader.ReadNamed(value, out, kControlTypeNames, "a control type");
}

}  // namespace archipel
