#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Math.h"

namespace archipel {

// The kinds of authored routes over the island.
enum class PathType : int32_t {
    Bird = 0,
    Ship_Bottom = 1,
    Ship_Around_Island = 2,
    Ship_Around_Island_Far = 3
};

std::string PathTypeName(PathType type);

// An authored route: way-points relative to its object, walked in order. It registers itself with
// the path registry while it exists.
class PathComponent : public engine::ComponentOf<PathComponent, MonoBase> {
public:
    PathType type = PathType::Bird;
    std::vector<engine::Vec3> points;

    // The route's length in world units, and the world point `distance` along it (clamped to its
    // ends).
    float Length() const;
    engine::Vec3 PointAt(float distance) const;

    template <class V>
    void Fields(V& v) {
        // "type" names the component in a scene document.
        v("pathType", type);
        v("points", points);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The registry of the routes of the loaded scenes, by kind.
class PathManager {
public:
    static void Register(PathComponent* path);
    static void Unregister(PathComponent* path);
    // A route of that kind, chosen uniformly among the registered ones; none (logged) when there
    // is none.
    static PathComponent* GetPath(PathType type);
    static const std::vector<PathComponent*>& Paths();
};

// Moves its object along a route at `speed` world units per second of game time. At the end it
// stops, or starts over from the beginning when looping; either way it reports the end.
class SplineFollower : public engine::ComponentOf<SplineFollower, MonoBase> {
public:
    float speed = 1.f;
    bool loop = false;
    std::function<void()> onEndReached;

    // Puts the follower at the beginning of `path` and starts it.
    void Follow(PathComponent* path);
    void Stop();
    bool IsFollowing() const { return following_; }
    float DistanceTraveled() const { return distance_; }
    PathComponent* Path() const;

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("loop", loop);
    }

protected:
    void Update() override;

private:
    engine::Ref<PathComponent> path_;
    float distance_ = 0.f;
    bool following_ = false;
};

}  // namespace archipel
