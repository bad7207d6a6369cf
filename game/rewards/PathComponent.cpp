/*
 * Keeps a registry of way-point paths and moves objects along them. A path registers itself on
 * Awake and leaves on OnDestroy; GetPath picks one of the wanted type at random. A follower given
 * a path adds to its travelled distance on each Update and asks PointAt for the position.
 * Way-points are offsets from the path object's position, joined by straight segments.
 */
#include "game/rewards/PathComponent.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/common/MRnd.h"
#include "engine/Engine.h"
#include "engine/Fields.h"

namespace archipel {

namespace {
std::vector<PathComponent*>& RegisteredPaths() {
    static std::vector<PathComponent*> paths;
    return paths;
}
// The registry is static and outlives an engine, so this hook empties it on the engine's static
// reset; otherwise pointers to earlier paths could remain.
const bool pathRegistryReset = [] {
    engine::Engine::AddStaticReset([] { RegisteredPaths().clear(); });
    return true;
}();
}  // namespace

std::string PathTypeName(PathType type) {
    switch (type) {
        case PathType::Bird:
            return "Bird";
        case PathType::Ship_Bottom:
            return "Ship_Bottom";
        case PathType::Ship_Around_Island:
            return "Ship_Around_Island";
        case PathType::Ship_Around_Island_Far:
            return "Ship_Around_Island_Far";
    }
    return std::to_string(static_cast<int32_t>(type));
}

void PathComponent::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // One infinite or NaN coordinate would spread through Length and PointAt into the position of
    // every follower.
    for (const auto& point : points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            throw engine::FieldError::AtKey("points", "expected finite way-points");
    const auto kind = static_cast<int32_t>(type);
    // The upper bound relies on Ship_Around_Island_Far being the last type; one added after it
    // would be refused here.
    if (kind < 0 || kind > static_cast<int32_t>(PathType::Ship_Around_Island_Far))
        throw engine::FieldError::AtKey("pathType", "expected a path type from 0 to 3");
}

float PathComponent::Length() const {
    float length = 0.f;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Length();
    return length;
}

// Walks the segments, using up the distance. With points (0,0,0), (3,0,0) and (3,4,0), a distance
// of 5 leaves 2 after the first segment, half of the second, which gives (3,2,0) from the origin.
// Negative distances give the first point, and those past the end the last.
engine::Vec3 PathComponent::PointAt(float distance) const {
    const engine::Vec3 origin = transform().Position();
    if (points.empty()) return origin;
    float left = std::max(distance, 0.f);
    for (size_t i = 1; i < points.size(); ++i) {
        const engine::Vec3 step = points[i] - points[i - 1];
        const float length = step.Length();
        // The length test skips repeated points, which would divide by zero.
        if (left <= length && length > 0.f) return origin + points[i - 1] + step * (left / length);
        left -= length;
    }
    return origin + points.back();
}

void PathComponent::Awake() {
    (void)pathRegistryReset;
    PathManager::Register(this);
}

void PathComponent::OnDestroy() {
    PathManager::Unregister(this);
}

void PathManager::Register(PathComponent* path) {
    auto& paths = RegisteredPaths();
    // A path listed twice would be picked twice as often by GetPath.
    if (path && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

void PathManager::Unregister(PathComponent* path) {
    auto& paths = RegisteredPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

PathComponent* PathManager::GetPath(PathType type) {
    std::vector<PathComponent*> matching;
    for (auto* path : RegisteredPaths())
        if (path->type == type) matching.push_back(path);
    if (matching.empty()) {
        Log::Err("No path with path type: " + PathTypeName(type));
        return nullptr;
    }
    // The result is dereferenced, so the list must not be empty here; the return above sees to
    // that.
    return *MRnd::RandomElement(matching);
}

const std::vector<PathComponent*>& PathManager::Paths() {
    return RegisteredPaths();
}

PathComponent* SplineFollower::Path() const {
    return path_.Get();
}

// Puts the object at the start at once, without waiting for Update. A null path ends the following
// and leaves the object where it is.
void SplineFollower::Follow(PathComponent* path) {
    path_ = path;
    distance_ = 0.f;
    following_ = path != nullptr;
    if (path) transform().SetPosition(path->PointAt(0.f));
}

void SplineFollower::Stop() {
    following_ = false;
    distance_ = 0.f;
}

void SplineFollower::Update() {
    if (!following_) return;
    auto* path = path_.Get();
    // A path destroyed on the way ends the following without calling onEndReached.
    if (!path) {
        following_ = false;
        return;
    }
    const float length = path->Length();
    distance_ += std::max(speed, 0.f) * static_cast<float>(engine().Time().deltaTime);
    if (distance_ >= length) {
        // Looping keeps the overshoot: on a length of 10, a distance of 12 becomes 2. A path of
        // length 0 ends instead, since fmod by 0 gives NaN.
        if (loop && length > 0.f) {
            distance_ = std::fmod(distance_, length);
        } else {
            distance_ = length;
            following_ = false;
        }
        transform().SetPosition(path->PointAt(distance_));
        // Called last, when distance and position are settled, so the callback can call Follow or
        // Stop. A looping follower calls it on each frame that passes the end.
        if (onEndReached) onEndReached();
        return;
    }
    transform().SetPosition(path->PointAt(distance_));
}

}  // namespace archipel
