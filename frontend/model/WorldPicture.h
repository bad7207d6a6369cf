#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "frontend/model/IslandFit.h"
#include "frontend/model/LabelLayout.h"

namespace archipel {
class CameraView;
namespace engine {
class Engine;
class GameObject;
}  // namespace engine
}  // namespace archipel

namespace archipel::frontend {

// One thing to draw on the screen: a shape, a text, or both. Positions and sizes are in screen
// pixels; colours are 0xRRGGBBAA, where an alpha of 0 draws nothing.
struct WorldMark {
    enum class Shape { None, Rect, Circle };

    std::string kind;       // "sprite", "slot", "building", "badge", "worker", "storage", "port", ...
    std::string object;     // the scene object it stands for
    uint64_t objectId = 0;  // and that object's instance id (0: none)
    Shape shape = Shape::Rect;
    float x = 0.f;  // centre
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
    uint32_t fill = 0;
    uint32_t outline = 0;
    float outlineWidth = 0.f;
    bool dashed = false;
    float rounding = 0.f;
    // Game text (rich text tags allowed), centred on the mark.
    std::string label;
    float labelSize = 0.f;  // pixels; 0: the renderer's default
    // 0 picks white or ink, whichever reads better on the fill.
    uint32_t labelColor = 0;
    // A bar along the bottom edge (a ring around a circle), 0 ... 1; below 0: none.
    float progress = -1.f;
    uint32_t progressColor = 0x7FD85AFFu;
    int32_t order = 0;
};

// The world as the main camera sees it: every active sprite look of the loaded scenes, then the
// game's overlays (plots and their prices, buildings and their badges, workers and their loads,
// the storage's fill, the port). Built from the models each frame; the renderer only paints it.
class WorldPicture {
public:
    // Draw orders of the overlays, above the authored looks.
    static constexpr int32_t kSlotOrder = 10'000;
    static constexpr int32_t kBuildingOrder = 20'000;
    static constexpr int32_t kWorkerOrder = 30'000;
    static constexpr int32_t kBadgeOrder = 40'000;
    static constexpr int32_t kUnitOrder = 35'000;

    // Names on the world at the default zoom are this big; they shrink as the camera moves away.
    static constexpr float kNameSize = 15.f;
    static constexpr float kMinNameSize = 11.f;
    // Pixels per world unit at the default zoom.
    static constexpr float kDefaultPixelsPerUnit = 6.f;

    // Builds the picture of the running game for a screen of the engine's size. Names are fitted
    // with `measure` (a rough estimate without one).
    // With a pointer (screen pixels), what a click there would tap is outlined ("hover").
    static WorldPicture Capture(engine::Engine& engine, const LabelLayout::Measure& measure = {},
                                std::optional<engine::Vec3> pointer = std::nullopt);

    // Marks in drawing order (back to front).
    const std::vector<WorldMark>& Marks() const { return marks_; }
    // False when no main camera is there, or the camera shows no world now (a panel covers it).
    bool WorldVisible() const { return visible_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The screen point of the world origin, for a renderer's background (waves that move along).
    engine::Vec3 Origin() const { return origin_; }

    // Where the island's ground is drawn (its terrain looks), in screen pixels; empty without one.
    const std::optional<IslandFit::Rect>& IslandBounds() const { return island_; }

    // Something under the pointer takes clicks.
    bool Hovering() const { return hovering_; }

    // The marks of one kind, for tests and the debug panel.
    std::vector<const WorldMark*> OfKind(const std::string& kind) const;

    // How far out to sea (world units, away from the island's centre) a ship on an expedition
    // sails at its turning point, halfway through its voyage.
    static constexpr float kShipRange = 30.f;
    // A ship's distance from its pier at `progress` (0 ... 1) of its voyage: out, then back.
    static float ShipDistance(float progress);

    // The biome tints of plots and terrain: grass, winter, sand, volcano.
    static uint32_t BiomeColor(int32_t biome);

private:
    void Add(WorldMark mark) { marks_.push_back(std::move(mark)); }
    void AddSprites(engine::Engine& engine, const CameraView& camera);
    void AddSlots(engine::Engine& engine, const CameraView& camera);
    void AddBuildings(engine::Engine& engine, const CameraView& camera);
    void AddStorage(engine::Engine& engine, const CameraView& camera);
    void AddShips(engine::Engine& engine, const CameraView& camera);
    void AddBadges(engine::Engine& engine, const CameraView& camera);
    // The seagull, the passing ship and a shown mini reward: a name above each, so that a player
    // sees what can be caught.
    void AddFoundRewards(engine::Engine& engine, const CameraView& camera);
    void AddWorkers(engine::Engine& engine, const CameraView& camera);
    // Battle units: a ring of their side's colour, a flash while they strike, and the health bar
    // once they are hurt.
    void AddUnits(engine::Engine& engine, const CameraView& camera);
    void AddHoldRing(engine::Engine& engine);
    // The outline of the world tap target under the pointer: the one the game's taps would reach.
    void AddHover(engine::Engine& engine, const CameraView& camera, const engine::Vec3& pointer);
    void Sort();
    // Markers of one building badge shown at once stand side by side instead of on each other.
    void SpreadBadges(engine::Engine& engine);
    // Names that would run into each other are shortened or hidden.
    void FitLabels(const LabelLayout::Measure& measure);

    std::vector<WorldMark> marks_;
    bool visible_ = false;
    float pixelsPerUnit_ = 1.f;
    engine::Vec3 origin_;
    std::optional<IslandFit::Rect> island_;
    bool hovering_ = false;
};

}  // namespace archipel::frontend
