#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace archipel {

// Base of most scene components: short access to the object, its transform and its id.
class MonoBase : public engine::Component {
public:
    engine::Transform& mTransform() const { return transform(); }
    engine::GameObject& mGameObject() const { return gameObject(); }
    uint64_t mInstanceID() const { return InstanceId(); }
    engine::Vec3 Position() const { return transform().Position(); }
};

}  // namespace archipel
