#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace archipel {

namespace engine {
class FieldReader;
}

// What a step of an animation sequence does; a step may combine several.
enum class SequenceTypes : int32_t {
    None = 0,
    Fade = 1,
    Fly = 2,
    Move = 4,
    Scale = 8,
    Rotate = 16,
    Show = 32,
    Hide = 64,
    Animation = 128,
    Sequence = 256,
    Particle = 512,
    Wait = 1024,
    Event = 2048,
    Shake = 4096,
    Punch = 8192,
    ResetPosition = 16384,
    ResetRotation = 32768,
    ResetScale = 65536,
    Color = 131072,
};

// The types that take time.
inline constexpr int32_t DurationSequenceTypes = 144543;

constexpr SequenceTypes operator|(SequenceTypes a, SequenceTypes b) {
    return static_cast<SequenceTypes>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasType(SequenceTypes set, SequenceTypes type) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(type)) != 0;
}
// Every type except Wait and Event acts on a target object.
constexpr bool NeedsTarget(SequenceTypes set) {
    return (static_cast<int32_t>(set) &
            ~(static_cast<int32_t>(SequenceTypes::Wait) | static_cast<int32_t>(SequenceTypes::Event))) != 0;
}
constexpr bool TakesTime(SequenceTypes set) {
    return (static_cast<int32_t>(set) & DurationSequenceTypes) != 0;
}

enum class FlowTypes : int32_t { Append = 0, Join = 1 };
enum class MotionTypes : int32_t { From = 0, To = 1 };
enum class FlyDirections : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class ControlTypes : int32_t { Position = 0, Scale = 1, Rotation = 2 };

inline constexpr std::array<std::string_view, 2> kFlowTypeNames = {"Append", "Join"};
inline constexpr std::array<std::string_view, 2> kMotionTypeNames = {"From", "To"};
inline constexpr std::array<std::string_view, 4> kFlyDirectionNames = {"Left", "Right", "Top", "Bottom"};
inline constexpr std::array<std::string_view, 3> kControlTypeNames = {"Position", "Scale", "Rotation"};

// The unit vector of each fly direction.
inline constexpr std::array<engine::Vec3, 4> TravelDirections = {
    engine::Vec3{-1.f, 0.f, 0.f}, engine::Vec3{1.f, 0.f, 0.f}, engine::Vec3{0.f, 1.f, 0.f},
    engine::Vec3{0.f, -1.f, 0.f}};

// What the start of a timeline has set on an object already.
enum class PreparedFlags : int32_t {
    None = 0,
    Position = 1,
    Rotation = 2,
    Scale = 4,
    Active = 8,
    Alpha = 16
};

constexpr PreparedFlags operator|(PreparedFlags a, PreparedFlags b) {
    return static_cast<PreparedFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(PreparedFlags set, PreparedFlags flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// The names of the single sequence types, for content and descriptions.
std::string_view SequenceTypeName(SequenceTypes single);
// A number, a name ("Fade"), names joined by '|' ("Fade|Wait") or an array of names. Throws
// engine::ContentError otherwise.
SequenceTypes ReadSequenceTypes(const nlohmann::json& value);

// Authored fields (engine/Fields.h): the flags by number, by "Fade | Move" or by a list of names;
// the other kinds by number or by name.
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, SequenceTypes& out);
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, FlowTypes& out);
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, MotionTypes& out);
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, FlyDirections& out);
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ControlTypes& out);

}  // namespace archipel
