/*
 * Registers the camera component types with the factory it is given, which is what lets a scene
 * create them by name; a new camera component needs its own line here.
 */
#include "game/camera/CameraComponents.h"

#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraScaler.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/camera/TouchCameraZoom.h"

namespace archipel {

void RegisterCameraComponents(engine::ComponentFactory& factory) {
    factory.Register<CameraController>();
    factory.Register<CameraMovement>();
    factory.Register<CameraShake>();
    factory.Register<CameraScaler>();
    factory.Register<CameraView>();
    factory.Register<TouchCameraMove>();
    factory.Register<TouchCameraZoom>();
}

}  // namespace archipel
