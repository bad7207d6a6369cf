/*
 * Builds a small camera rig from JSON in a bare engine, so that camera tests run without the whole
 * game. The fixture's constructor registers the camera components, instantiates the rig in the
 * active scene and keeps pointers to its controller and movement; the accessors look the other
 * objects up by name on each call. Tests then change components directly and let time pass through
 * Run or the engine's own Step.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/app/GM.h"
#include "engine/Engine.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/camera/TouchCameraZoom.h"
#include "tests/support/TestHost.h"

namespace archipel::camera_test {

// Both masks repeat numbers written in RigDocument, cullingMask 7 and uiOnlyMask 32, so a change
// has to be made in both places.
constexpr uint32_t kDefaultMask = 7;
constexpr uint32_t kUiOnlyMask = 32;

// The camera rig as a scene authors it: the controller on the rig, the pivot with the gestures,
// and the main camera on a mount that the follow moves.
inline nlohmann::json RigDocument() {
    return nlohmann::json::parse(R"({
        "name": "CameraRig",
        "position": [1, 2, 3],
        "components": [
            {"type": "CameraController", "uiOnlyMask": 32},
            {"type": "CameraMovement", "moveSpeed": 10, "distance": 100, "sideAngle": [0, 1, -1],
             "targetCam": "CameraMount", "targetObj": "Pivot"},
            {"type": "CameraShake", "camTransform": "CameraMount/MainCamera", "ease": "Linear"}
        ],
        "children": [
            {"name": "Pivot", "components": [
                {"type": "TouchCameraMove"},
                {"type": "TouchCameraZoom", "zoom": 60, "minZoom": 20, "maxZoom": 100}
            ]},
            {"name": "CameraMount", "children": [
                {"name": "MainCamera", "components": [{"type": "CameraView", "cullingMask": 7}]}
            ]}
        ]
    })");
}

class CameraFixture : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    engine::GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    CameraMovement* movement = nullptr;

    CameraFixture() {
        // Registration comes before Instantiate because the document names its components by type.
        RegisterCameraComponents(engine.Factory());
        rig = &engine.Instantiate(RigDocument(), nullptr, &engine.ActiveScene());
        controller = rig->GetComponent<CameraController>();
        movement = rig->GetComponent<CameraMovement>();
    }

    // The lookups dereference their result directly, so the names and paths here have to match
    // RigDocument.
    engine::GameObject& Pivot() { return *rig->Find("Pivot"); }
    engine::GameObject& Mount() { return *rig->Find("CameraMount"); }
    engine::GameObject& MainCameraObject() { return *rig->Find("CameraMount/MainCamera"); }
    TouchCameraMove& Move() { return *Pivot().GetComponent<TouchCameraMove>(); }
    TouchCameraZoom& Zoom() { return *Pivot().GetComponent<TouchCameraZoom>(); }
    CameraView& View() { return *MainCameraObject().GetComponent<CameraView>(); }

    void Run(double seconds) { engine.Advance(seconds); }
};

}  // namespace archipel::camera_test
