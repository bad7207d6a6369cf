#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel::engine {

// One point of an authored walking network. `links` name other way-points under the same
// parent; links work both ways.
class WayPoint : public ComponentOf<WayPoint> {
public:
    std::vector<std::string> links;

    template <class V>
    void Fields(V& v) {
        v("links", links);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The way-points of the loaded scenes and the shortest walks over them.
class NavigationWorld {
public:
    // The points to walk from `from` to `to`: the way-point nearest to the start, the shortest
    // chain of linked way-points to the one nearest to the goal, then the goal itself. With no
    // way-points (or no linked chain between the two), straight to the goal.
    void FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& path) const;
    const std::vector<WayPoint*>& Points() const { return points_; }

private:
    friend class WayPoint;
    int Nearest(const Vec3& position) const;
    void Changed() { linksDirty_ = true; }
    // The links as index lists, rebuilt when way-points come or go.
    void BuildLinks() const;
    std::vector<WayPoint*> points_;
    mutable bool linksDirty_ = true;
    mutable std::vector<std::vector<int>> adjacent_;
    // Scratch of the search, kept so that finding a path allocates nothing once warmed up.
    mutable std::vector<float> distance_;
    mutable std::vector<int> previous_;
    mutable std::vector<char> done_;
};

// Moves its object along a computed path at `maxSpeed` (units per second of game time) and
// reports once when the destination is reached.
class PathFollower : public ComponentOf<PathFollower> {
public:
    float maxSpeed = 5.f;
    // While false the follower stands still (its destination is kept).
    bool canMove = true;
    // The destination counts as reached within this horizontal distance (0: only on arrival).
    float endReachedDistance = 0.f;
    // Within this distance of the end the walk slows down (0: never).
    float slowdownDistance = 0.f;

    void SetDestination(const Vec3& destination);
    const Vec3& Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    bool ReachedEndOfPath() const { return reached_; }
    // Reached, or standing within the end-reached distance of the destination now (so a new
    // destination next to the walker counts as reached at once).
    bool ReachedDestination() const;
    // The movement of the last frame, in units per second.
    const Vec3& Velocity() const { return velocity_; }
    // The point the walker heads for next (its own position when it has none).
    Vec3 SteeringTarget() const;
    const std::vector<Vec3>& Path() const { return path_; }
    size_t PathIndex() const { return next_; }

    template <class V>
    void Fields(V& v) {
        v("maxSpeed", maxSpeed);
        v("canMove", canMove);
        v("endReachedDistance", endReachedDistance);
        v("slowdownDistance", slowdownDistance);
    }

protected:
    void Update() override;
    // Called once per destination, on the frame the follower arrives.
    virtual void OnTargetReached() {}

private:
    std::vector<Vec3> path_;
    size_t next_ = 0;
    Vec3 destination_;
    bool hasDestination_ = false;
    bool reached_ = false;
    Vec3 velocity_;
};

}  // namespace archipel::engine
