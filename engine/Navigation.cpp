/*
 * Finds routes over a network of way-points and walks objects along them. Enabled way-points enter
 * themselves in the navigation world's list, and their named links become an adjacency table of
 * indexes into that list, built when a search first needs it. PathFollower asks for a path in
 * SetDestination and then uses it up in Update, one frame's step at a time. Distances to the
 * destination are measured flat, ignoring height, while the search measures in all three
 * dimensions.
 */
#include "engine/Navigation.h"

#include <algorithm>
#include <cmath>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel::engine {

void WayPoint::OnEnable() {
    auto& points = engine().Navigation().points_;
    // The search before the insert keeps a point from being listed twice.
    if (std::find(points.begin(), points.end(), this) == points.end()) points.push_back(this);
    engine().Navigation().Changed();
}

void WayPoint::OnDisable() {
    auto& points = engine().Navigation().points_;
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
    // Removing a point shifts the indexes of those after it, so the stored adjacency no longer
    // fits the list.
    engine().Navigation().Changed();
}

// Returns -1 when there are no points; on a tie the point listed first wins.
int NavigationWorld::Nearest(const Vec3& position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points_.size(); ++i) {
        const float d = (points_[i]->transform().Position() - position).LengthSquared();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void NavigationWorld::BuildLinks() const {
    const size_t n = points_.size();
    // Links name way-points under the same parent; a link to a missing or inactive point is skipped.
    auto indexOf = [&](const WayPoint* point, const std::string& name) -> int {
        const GameObject* parent = point->gameObject().Parent();
        for (size_t j = 0; j < n; ++j)
            if (points_[j]->gameObject().Parent() == parent && points_[j]->gameObject().Name() == name)
                return static_cast<int>(j);
        return -1;
    };
    adjacent_.assign(n, {});
    for (size_t i = 0; i < n; ++i)
        for (const auto& name : points_[i]->links) {
            const int j = indexOf(points_[i], name);
            // A link to itself would add nothing to a route.
            if (j < 0 || j == static_cast<int>(i)) continue;
            adjacent_[i].push_back(j);
            // Links work both ways even if only one end names the other. When both ends do, the
            // neighbour is listed twice, which costs a repeated comparison but leaves the route
            // unchanged.
            adjacent_[static_cast<size_t>(j)].push_back(static_cast<int>(i));
        }
    linksDirty_ = false;
}

// Dijkstra's search from the way-point nearest to `from` to the one nearest to `to`. The path
// leaves out `from` itself and always ends with `to`. With linked points at x = 0, 10 and 20,
// going from x = 1 to x = 23 gives 0, 10, 20, 23.
void NavigationWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& path) const {
    path.clear();
    const int start = Nearest(from);
    const int goal = Nearest(to);
    // Without way-points the path is a straight line to the target.
    if (start < 0 || goal < 0) {
        path.push_back(to);
        return;
    }
    const size_t n = points_.size();
    if (linksDirty_) BuildLinks();
    const auto& adjacent = adjacent_;
    auto& distance = distance_;
    auto& previous = previous_;
    auto& done = done_;
    distance.assign(n, std::numeric_limits<float>::max());
    previous.assign(n, -1);
    done.assign(n, 0);
    distance[static_cast<size_t>(start)] = 0.f;
    for (size_t round = 0; round < n; ++round) {
        int u = -1;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && distance[i] < std::numeric_limits<float>::max() &&
                (u < 0 || distance[i] < distance[static_cast<size_t>(u)]))
                u = static_cast<int>(i);
        // Stops when the remaining points are unreachable, or when the goal is the closest open
        // point, since its distance can no longer shrink.
        if (u < 0 || u == goal) break;
        done[static_cast<size_t>(u)] = 1;
        const Vec3 pu = points_[static_cast<size_t>(u)]->transform().Position();
        for (int v : adjacent[static_cast<size_t>(u)]) {
            const float d = distance[static_cast<size_t>(u)] +
                            Vec3::Distance(pu, points_[static_cast<size_t>(v)]->transform().Position());
            if (d < distance[static_cast<size_t>(v)]) {
                distance[static_cast<size_t>(v)] = d;
                previous[static_cast<size_t>(v)] = u;
            }
        }
    }
    // The goal is not connected to the start, so the walker heads straight for the target.
    if (distance[static_cast<size_t>(goal)] == std::numeric_limits<float>::max()) {
        path.push_back(to);
        return;
    }
    // Follows the predecessors back from the goal; the start has -1, which ends the loop.
    for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)])
        path.push_back(points_[static_cast<size_t>(at)]->transform().Position());
    std::reverse(path.begin(), path.end());
    path.push_back(to);
}

void PathFollower::SetDestination(const Vec3& destination) {
    destination_ = destination;
    hasDestination_ = true;
    reached_ = false;
    next_ = 0;
    engine().Navigation().FindPath(transform().Position(), destination, path_);
    // Walking on the ground: the path keeps the walker's height.
    const float height = transform().Position().y;
    // destination_ keeps its own height, which is why arrival is tested with FlatDistance.
    for (auto& p : path_) p.y = height;
}

namespace {
float FlatDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// Can be true before Update has noticed the arrival, and also while canMove is false.
bool PathFollower::ReachedDestination() const {
    if (reached_) return true;
    return hasDestination_ && endReachedDistance > 0.f &&
           FlatDistance(transform().Position(), destination_) <= endReachedDistance;
}

Vec3 PathFollower::SteeringTarget() const {
    if (hasDestination_ && !reached_ && next_ < path_.size()) return path_[next_];
    // With nothing left to walk to, its own position means no direction to steer in.
    return transform().Position();
}

void PathFollower::Update() {
    // Cleared first, so that each early return leaves a standing walker with zero velocity.
    velocity_ = Vec3{};
    if (!hasDestination_ || reached_ || !canMove) return;
    const float dt = static_cast<float>(engine().Time().deltaTime);
    const Vec3 start = transform().Position();
    if (endReachedDistance > 0.f) {
        const float left = FlatDistance(start, destination_);
        if (left <= endReachedDistance) {
            reached_ = true;
            OnTargetReached();
            return;
        }
    }
    float speed = maxSpeed;
    if (slowdownDistance > endReachedDistance) {
        // Linear slow-down towards the end, never below a quarter of the speed.
        const float left = FlatDistance(start, destination_) - endReachedDistance;
        // Positive because of the condition above, so the division is defined. With maxSpeed 4,
        // slowdownDistance 3 and endReachedDistance 1, a walker 2 away has left 1 and span 2, and
        // moves at speed 2.
        const float span = slowdownDistance - endReachedDistance;
        if (left < span) speed *= std::max(left / span, 0.25f);
    }
    float step = speed * dt;
    Vec3 position = start;
    // Distance left over at a corner is spent on the next leg: a step of 5 with the corner 3 away
    // goes 2 beyond it. Otherwise the walker would lose time at each point.
    while (next_ < path_.size() && step > 0.f) {
        const Vec3 target = path_[next_];
        const float length = (target - position).Length();
        if (length <= step) {
            position = target;
            step -= length;
            ++next_;
        } else {
            position = Vec3::MoveTowards(position, target, step);
            step = 0.f;
        }
    }
    transform().SetPosition(position);
    // The net displacement of the frame, so cutting round a corner gives less than the walking
    // speed. A frame of zero length keeps the zero velocity.
    if (dt > 0.f) velocity_ = (position - start) * (1.f / dt);
    if (next_ >= path_.size()) {
        // Set before the call, so a new destination chosen in OnTargetReached clears it again and
        // stays in force.
        reached_ = true;
        OnTargetReached();
    }
}

}  // namespace archipel::engine
