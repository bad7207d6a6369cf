/*
 * Turns the live scene into one flat list of marks in screen pixels, which can then be painted
 * without touching game objects. Capture first takes the scale and the world's origin from the
 * camera, since the Add methods size and place things by them. Those methods read the game's
 * components and append marks, drawing a plain shape for slots, buildings, storage and workers
 * that carry no look of their own. The steps after them share the same list: badge markers are
 * spread, the marks are sorted by their order number, and the names are fitted to the places they
 * ended up in. That number decides what lies on top; equal numbers keep the order in which they
 * were added.
 */
#include "frontend/model/WorldPicture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/TapComponent.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/RichText.h"
#include "game/arena/ProjectileAttackComponent.h"
#include "game/arena/AnimationClipPlayer.h"
#include "game/arena/UnitColorComponent.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitHealthBarComponent.h"
#include "game/camera/CameraView.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/ShipPassage.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/TapController.h"
#include "game/generators/UIClaimGenerator.h"
#include "game/generators/WorkerController.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/SeagullComponent.h"
#include "game/stack/StackComponent.h"
#include "game/stack/StackData.h"

namespace archipel::frontend {

namespace {

// The default render layer: the camera shows the world while it has this bit.
constexpr uint32_t kWorldLayer = 1u;

// Plot and building sizes where the scene authors no look, in world units.
constexpr float kPlotSize = 2.4f;
// The storage is sized from this too: 1.8 * 1.3 = 2.34 units high, and 1.3 times that, about 3.04,
// wide.
constexpr float kBuildingSize = 1.8f;

// Colours are 0xRRGGBBAA, so the alpha is the low byte: 0x7CB65AFF with 0x70 gives 0x7CB65A70.
uint32_t WithAlpha(uint32_t color, uint32_t alpha) {
    return (color & 0xFFFFFF00u) | (alpha & 0xFFu);
}

// Scales red, green and blue one by one and keeps the alpha. Fractions are cut off: 0x7CB65AFF at
// 0.85 becomes 0x699A4CFF. The clamp keeps a factor above 1 from spilling a channel into its
// neighbour.
uint32_t Darker(uint32_t color, float factor) {
    auto channel = [&](int shift) {
        const auto c = static_cast<float>((color >> shift) & 0xFFu) * factor;
        return static_cast<uint32_t>(std::clamp(c, 0.f, 255.f)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | (color & 0xFFu);
}

// Whether an object or anything below it carries an active look: then the scene draws it itself.
bool HasLook(const engine::GameObject& object) {
    std::vector<engine::SpriteRenderer*> looks;
    object.GetComponentsInChildren<engine::SpriteRenderer>(looks);
    // One enabled look is enough. AddSprites makes a mark of that look, so a caller that drew its
    // own shape as well would show the object twice.
    for (auto* look : looks)
        if (look->enabled()) return true;
    return false;
}

// The screen rectangle the looks of an object and its children cover, if it has any.
struct Bounds {
    // Pixels with y growing downwards, so top is the smaller number.
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
};
// Joins the same rectangles AddSprites gives these looks: the projected centre, with the scaled
// width and depth turned into pixels by `ppu`. With no enabled look the result is empty, and most
// callers then fall back to the object's own position.
std::optional<Bounds> LookBounds(const engine::GameObject& object, const CameraView& camera, float ppu) {
    std::vector<engine::SpriteRenderer*> looks;
    object.GetComponentsInChildren<engine::SpriteRenderer>(looks);
    std::optional<Bounds> out;
    for (auto* look : looks) {
        if (!look->enabled()) continue;
        const engine::Vec3 scale = look->transform().LossyScale();
        const engine::Vec3 c = camera.WorldToScreen(look->transform().Position());
        // A mirrored object has a negative scale; without the absolute value its left and right
        // would swap. A look 2 wide at scale 1.5 and 40 pixels a unit gives a half width of 60.
        const float hw = std::abs(look->width * scale.x) * ppu * 0.5f;
        const float hh = std::abs(look->depth * scale.z) * ppu * 0.5f;
        const Bounds b{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
        // The first look sets the box. Growing it from all zeros would stretch it to the screen's
        // top left corner.
        if (!out) {
            out = b;
        } else {
            out->left = std::min(out->left, b.left);
            out->top = std::min(out->top, b.top);
            out->right = std::max(out->right, b.right);
            out->bottom = std::max(out->bottom, b.bottom);
        }
    }
    return out;
}

}  // namespace

// A number without a case of its own gets the grass colour, so a plot is never without ground. The
// four colours are opaque; a caller that wants the ground to show through changes the alpha
// itself.
uint32_t WorldPicture::BiomeColor(int32_t biome) {
    switch (biome) {
        case 1:  // winter
            return 0xE8F0F5FFu;
        case 2:  // sand
            return 0xE6D3A0FFu;
        case 3:  // volcano
            return 0x4A3B3BFFu;
        default:  // grass
            return 0x7CB65AFFu;
    }
}

// The pointers lead into this picture's own list, so they hold only while the picture lives and
// its marks are not added to or reordered. In a captured picture they come in drawing order.
std::vector<const WorldMark*> WorldPicture::OfKind(const std::string& kind) const {
    std::vector<const WorldMark*> out;
    for (const auto& mark : marks_)
        if (mark.kind == kind) out.push_back(&mark);
    return out;
}

// Ends in one of three ways: without a main camera the picture stays as constructed; with a camera
// that does not show the world layer it has the scale and the origin but no marks; otherwise it is
// filled and marked visible.
WorldPicture WorldPicture::Capture(engine::Engine& engine, const LabelLayout::Measure& measure,
                                   std::optional<engine::Vec3> pointer) {
    WorldPicture picture;
    const CameraView* camera = CameraView::Main();
    if (!camera) return picture;
    const engine::Vec3 a = camera->WorldToScreen({0.f, 0.f, 0.f});
    const engine::Vec3 b = camera->WorldToScreen({1.f, 0.f, 0.f});
    // The scale is the pixel distance between the world's origin and a point one unit along x: 640
    // and 680 give 40 pixels a unit. One number serves the whole screen, which fits a view without
    // perspective. The floor keeps it above zero.
    picture.pixelsPerUnit_ = std::max(0.001f, std::abs(b.x - a.x));
    picture.origin_ = a;
    // Leaves only after the scale and the origin are stored: WorldRenderer still draws the waves
    // from them while the world is hidden.
    if ((camera->cullingMask & kWorldLayer) == 0) return picture;
    picture.visible_ = true;
    picture.AddSprites(engine, *camera);
    picture.AddSlots(engine, *camera);
    picture.AddBuildings(engine, *camera);
    picture.AddStorage(engine, *camera);
    picture.AddShips(engine, *camera);
    picture.AddBadges(engine, *camera);
    picture.AddFoundRewards(engine, *camera);
    picture.AddWorkers(engine, *camera);
    picture.AddUnits(engine, *camera);
    picture.AddHoldRing(engine);
    if (pointer) picture.AddHover(engine, *camera, *pointer);
    // Runs after the last Add call, because it looks for the sprite marks by object and keeps
    // pointers into the list while it works. Adding marks meanwhile could move them in memory.
    picture.SpreadBadges(engine);
    picture.Sort();
    // Comes last, when no mark is added or moved any more, since the room a name gets depends on
    // where its neighbours stand.
    picture.FitLabels(measure);
    return picture;
}

// The sort is stable so that overlapping marks of equal order do not trade places from one frame
// to the next. WorldRenderer also counts on ascending order: it takes the first mark at
// kBadgeOrder or above as the start of the badges.
void WorldPicture::Sort() {
    std::stable_sort(marks_.begin(), marks_.end(),
                     [](const WorldMark& l, const WorldMark& r) { return l.order < r.order; });
}

// Makes one mark for each enabled look and gathers the island's rectangle on the way. The object's
// id goes into the mark because SpreadBadges finds its markers by it.
void WorldPicture::AddSprites(engine::Engine& engine, const CameraView& camera) {
    for (auto* look : engine.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (!look->enabled()) continue;
        const auto& transform = look->transform();
        const engine::Vec3 scale = transform.LossyScale();
        const engine::Vec3 centre = camera.WorldToScreen(transform.Position());
        WorldMark mark;
        mark.kind = "sprite";
        mark.object = look->gameObject().Name();
        mark.objectId = look->gameObject().InstanceId();
        mark.shape = look->shape == engine::SpriteRenderer::Shape::Circle ? WorldMark::Shape::Circle
                                                                          : WorldMark::Shape::Rect;
        mark.x = centre.x;
        mark.y = centre.y;
        // The ground is seen from above: the look's width runs along x and its depth along z,
        // which becomes the height on the screen.
        mark.width = std::abs(look->width * scale.x) * pixelsPerUnit_;
        mark.height = std::abs(look->depth * scale.z) * pixelsPerUnit_;
        mark.fill = look->color;
        // Corners take 12% of the shorter side, so a 100 by 50 rectangle gets a radius of 6.
        mark.rounding =
            mark.shape == WorldMark::Shape::Rect ? std::min(mark.width, mark.height) * 0.12f : 0.f;
        mark.label = look->label;
        if (!look->sprite.empty()) {
            // A sprite that names an item's picture shows the item's glyph.
            const ItemGlyph glyph = ItemGlyph::ForIcon(look->sprite);
            // Both tests are needed: a picture that matches no item gives the id 0, and an item
            // outside the sprite set has the index -1, which cannot go into a tag. With sprite 5
            // the label "x2" becomes "<sprite=5>x2".
            if (glyph.itemID != 0 && glyph.sprite >= 0)
                mark.label = fmt::format("<sprite={}>{}", glyph.sprite, mark.label);
        }
        mark.order = look->order;
        // Looks on this layer, compared exactly as spelled here, are joined into the island's
        // rectangle in screen pixels. With none of them island_ stays unset. A circle counts with
        // its whole square.
        if (look->gameObject().layer == "Terrian") {
            const IslandFit::Rect r{mark.x - mark.width * 0.5f, mark.y - mark.height * 0.5f,
                                    mark.x + mark.width * 0.5f, mark.y + mark.height * 0.5f};
            if (!island_) {
                island_ = r;
            } else {
                island_->left = std::min(island_->left, r.left);
                island_->top = std::min(island_->top, r.top);
                island_->right = std::max(island_->right, r.right);
                island_->bottom = std::max(island_->bottom, r.bottom);
            }
        }
        // The mark is moved away here, so anything that reads it has to come before this call.
        Add(std::move(mark));
    }
}

// A slot gives up to two marks, its plot and its price tag, and each is left out on its own when
// the scene already draws that part.
void WorldPicture::AddSlots(engine::Engine& engine, const CameraView& camera) {
    for (auto* slot : engine.FindObjectsOfType<LevelSlotComponent>()) {
        if (!slot->enabled()) continue;
        const engine::Vec3 centre = camera.WorldToScreen(slot->transform().Position());
        const bool bought = slot->IsBought();
        // Availability counts only for a plot that is not bought, so exactly one of three states
        // holds below: bought, for sale or locked.
        const bool available = !bought && slot->IsAvailable();
        // The plots of a land still under its clouds are not seen at all.
        if (!bought && slot->landConfig != 0 && App::Player && App::Player->lands.Find(slot->landConfig) &&
            !App::Player->lands.IsUnlocked(slot->landConfig))
            continue;
        // A plot that is not available hides its look: the placeholder takes the look's size.
        float plotUnits = kPlotSize;
        if (auto* look = slot->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
            plotUnits = std::max(kPlotSize, std::abs(look->width * look->transform().LossyScale().x));
        // Plots are square, so only the look's width matters, and kPlotSize is the least: a look 2
        // units wide still gives 2.4, one of 3 units gives 3.
        const float size = plotUnits * pixelsPerUnit_;
        const uint32_t biome = BiomeColor(static_cast<int32_t>(slot->Biome()));

        // Only the plot depends on this test. The price tag further down is decided separately, as
        // a plot with a look may still lack a visible price.
        if (!HasLook(slot->gameObject())) {
            WorldMark plot;
            plot.kind = "slot";
            plot.object = slot->gameObject().Name();
            plot.objectId = slot->gameObject().InstanceId();
            plot.x = centre.x;
            plot.y = centre.y;
            plot.width = plot.height = size;
            plot.rounding = size * 0.12f;
            plot.order = kSlotOrder;
            if (bought) {
                // A bought plot: solid ground with a border, ready for a building.
                plot.fill = Darker(biome, 0.85f);
                plot.outline = Darker(biome, 0.55f);
                plot.outlineWidth = 2.f;
                // The renderer paints labels after the shapes below the badges, so a plus kept
                // here once the building stands would lie on top of it.
                if (!slot->IsBuild()) {
                    plot.label = "+";
                    plot.labelColor = 0xFFFFFFE0u;
                    plot.labelSize = size * 0.45f;
                }
            } else if (available) {
                // For sale: a staked-out plot with its price.
                plot.fill = WithAlpha(biome, 0x70);
                plot.outline = 0xFFFFFFE6u;
                plot.outlineWidth = 2.f;
                plot.dashed = true;
            } else {
                plot.fill = 0x00000038u;
                plot.outline = 0xFFFFFF70u;
                plot.outlineWidth = 1.5f;
                plot.dashed = true;
                // Readable at every zoom where the plot itself is: hidden only when it is a speck.
                plot.label = size >= 30.f ? "Locked" : "";
                plot.labelColor = 0xFFFFFFE0u;
                // A fifth of the plot, within readable limits: 30 pixels would give 6 and is
                // raised to 12, 75 gives 15, and 100 would give 20 and is cut to 18.
                plot.labelSize = std::clamp(size * 0.2f, 12.f, 18.f);
            }
            Add(std::move(plot));
        }

        if (!available) continue;
        // The price label: the slot's price component when the scene has one, else the level's price.
        auto* price = slot->gameObject().GetComponentInChildren<LevelSlotPriceComponent>();
        // This price is already on the screen through AddSprites.
        if (price && HasLook(price->gameObject())) continue;
        std::string text;
        bool affordable = true;
        if (price) {
            // A hidden price component means no tag at all; the level's price is not used in its
            // place.
            if (!price->visible) continue;
            text = price->text;
            affordable = price->affordable;
        } else if (App::Player) {
            // The price is asked of the level, not of the plot, so every plot without a price
            // component shows the same amount.
            const Price next = App::Player->levels.GetSlotPrice();
            const ItemGlyph glyph = ItemGlyph::ForItem(next.currency.id);
            text = glyph.sprite >= 0
                       ? fmt::format("<sprite={}>{}", glyph.sprite, NumberUtils::Format(next.amount))
                       : NumberUtils::Format(next.amount);
            // Having exactly the price is enough.
            affordable = App::Player->inventory.GetAmount(next) >= next.amount;
        }
        if (text.empty()) continue;
        WorldMark tag;
        tag.kind = "price";
        tag.object = slot->gameObject().Name();
        tag.x = centre.x;
        tag.y = centre.y;
        // The tag follows the plot's size but keeps at least 56 pixels, so the amount has room
        // when zoomed out: a 100 pixel plot gives 90, a 40 pixel one gives 56.
        tag.width = std::max(56.f, size * 0.9f);
        tag.height = 24.f;
        tag.rounding = 12.f;
        tag.fill = affordable ? 0x1E3A28E6u : 0x3A1E1EE6u;
        tag.outline = affordable ? 0x8EE07AFFu : 0xE07A7AFFu;
        tag.outlineWidth = 1.5f;
        tag.label = text;
        tag.labelColor = affordable ? 0xFFFFFFFFu : 0xFFB0B0FFu;
        tag.order = kSlotOrder + 1;
        Add(std::move(tag));
    }
}

// A building gives up to two marks: a body when it has no look, and a bar while its production is
// active. The bar is added for buildings with a look as well.
void WorldPicture::AddBuildings(engine::Engine& engine, const CameraView& camera) {
    for (auto* building : engine.FindObjectsOfType<GeneratorSlot>()) {
        if (!building->enabled()) continue;
        const engine::Vec3 centre = camera.WorldToScreen(building->transform().Position());
        const auto* config = building->Config();
        const float size = kBuildingSize * pixelsPerUnit_;
        // Without a config the glyph is the default one: item id 0 and the letter "?". The body
        // then takes the brown fill chosen below.
        const ItemGlyph product = config ? ItemGlyph::ForItem(config->producedItem.id) : ItemGlyph{};
        if (!HasLook(building->gameObject())) {
            WorldMark body;
            body.kind = "building";
            body.object = building->gameObject().Name();
            body.objectId = building->gameObject().InstanceId();
            body.x = centre.x;
            body.y = centre.y;
            body.width = body.height = size;
            body.rounding = size * 0.18f;
            body.fill = product.itemID ? product.color : 0xB08A5AFFu;
            body.outline = 0x2B2118FFu;
            body.outlineWidth = 2.f;
            body.label = product.letter;
            body.labelColor = product.letterColor;
            body.labelSize = size * 0.45f;
            body.order = kBuildingOrder;
            Add(std::move(body));
        }
        // Production under way, as a bar along the building's foot.
        if (auto* production = building->Component(); production && production->IsActive()) {
            WorldMark bar;
            bar.kind = "production";
            bar.object = building->gameObject().Name();
            // With no shape the renderer takes the whole mark for the bar and gives it a dark
            // backing and a border.
            bar.shape = WorldMark::Shape::None;
            // The bar takes its place and width from what is really drawn, and from the plain
            // square's size only when there is no look.
            const auto bounds = LookBounds(building->gameObject(), camera, pixelsPerUnit_);
            bar.x = bounds ? (bounds->left + bounds->right) * 0.5f : centre.x;
            // The mark is placed by its centre: 6 pixels below the foot with a height of 6 leaves
            // a gap of 3.
            bar.y = (bounds ? bounds->bottom : centre.y + size * 0.5f) + 6.f;
            bar.width = bounds ? std::max(24.f, bounds->right - bounds->left) : size;
            bar.height = 6.f;
            bar.progress = std::clamp(production->Progress(), 0.f, 1.f);
            // Grey while the building is not working: the bar stays but is shown as standing
            // still.
            bar.progressColor = building->IsWorking() ? 0x7FD85AFFu : 0xB0B0B0FFu;
            bar.order = kBuildingOrder + 1;
            Add(std::move(bar));
        }
    }
}

// The storage gives a body when it has no look and, apart from that, a gauge with the amount held
// and the capacity.
void WorldPicture::AddStorage(engine::Engine& engine, const CameraView& camera) {
    for (auto* storage : engine.FindObjectsOfType<StackComponent>()) {
        if (!storage->enabled()) continue;
        const engine::Vec3 centre = camera.WorldToScreen(storage->transform().Position());
        const float size = kBuildingSize * 1.3f * pixelsPerUnit_;
        if (!HasLook(storage->gameObject())) {
            WorldMark body;
            body.kind = "storage";
            body.object = storage->gameObject().Name();
            body.objectId = storage->gameObject().InstanceId();
            body.x = centre.x;
            body.y = centre.y;
            body.width = size * 1.3f;
            body.height = size;
            body.rounding = 6.f;
            body.fill = 0x9C6B3CFFu;
            body.outline = 0x4A2F17FFu;
            body.outlineWidth = 2.f;
            body.label = "Storage";
            body.order = kBuildingOrder;
            Add(std::move(body));
        }
        // The gauge needs both the stack's data and a player's inventory. Without either, the body
        // added above still shows.
        const StackData* data = storage->stackData;
        if (!data || !App::Player) continue;
        const auto& inventory = App::Player->inventory;
        const float fill = std::clamp(data->Progress(inventory), 0.f, 1.f);
        WorldMark gauge;
        gauge.kind = "storageFill";
        gauge.object = storage->gameObject().Name();
        const auto bounds = LookBounds(storage->gameObject(), camera, pixelsPerUnit_);
        gauge.x = bounds ? (bounds->left + bounds->right) * 0.5f : centre.x;
        // Half of the gauge's height is 10, so a centre 14 pixels below the foot leaves a gap of
        // 4.
        gauge.y = (bounds ? bounds->bottom : centre.y + size * 0.5f) + 14.f;
        gauge.width = std::max(90.f, bounds ? bounds->right - bounds->left : size * 1.3f);
        gauge.height = 20.f;
        gauge.rounding = 10.f;
        gauge.fill = 0x1B2A3AE0u;
        // With a visible fill the renderer runs the bar inside the pill, under the label, instead
        // of drawing a bar of its own.
        gauge.progress = fill;
        // Red depends on IsFull, not on the clamped share drawn in the bar.
        gauge.progressColor = data->IsFull(inventory) ? 0xE8503AFFu : 0x7FD85AFFu;
        gauge.label = fmt::format("{}/{}", NumberUtils::Format(StackData::ItemsCount(inventory)),
                                  NumberUtils::Format(data->capacity));
        gauge.labelSize = 13.f;
        gauge.order = kBadgeOrder;
        Add(std::move(gauge));
    }
}

// Half a sine wave turns one run of progress into the way out and back: 0 at the start and at the
// end, the full kShipRange at 0.5 and about 0.71 of it at 0.25. The clamp keeps the result from
// going negative outside 0 to 1.
float WorldPicture::ShipDistance(float progress) {
    return kShipRange * std::sin(std::clamp(progress, 0.f, 1.f) * 3.14159265f);
}

void WorldPicture::AddShips(engine::Engine& engine, const CameraView& camera) {
    if (!App::Player) return;
    auto& player = *App::Player;
    for (auto* port : engine.FindObjectsOfType<PortComponent>()) {
        if (!port->enabled()) continue;
        const engine::Vec3 pier = port->transform().Position();
        // Ships leave away from the island's centre.
        engine::Vec3 out{pier.x, 0.f, pier.z};
        const float length = std::sqrt(out.x * out.x + out.z * out.z);
        // A port exactly on the world's origin has no outward direction; it takes the x axis
        // instead of dividing by zero.
        out = length > 0.f ? engine::Vec3{out.x / length, 0.f, out.z / length} : engine::Vec3{1.f, 0.f, 0.f};
        // Out turned by a quarter in the ground plane, which runs along the pier: (1, 0, 0) gives
        // (0, 0, 1).
        const engine::Vec3 side{-out.z, 0.f, out.x};
        int berth = 0;
        for (auto& [id, ship] : player.ships.datas) {
            const auto* config = ship.Config();
            // Ships skipped here do not count a berth, so the ones shown stand side by side
            // without gaps.
            if (!config || (!ship.IsActive() && !ship.IsOnExpedition())) continue;
            float distance = 0.f;
            bool back = false;
            if (ship.IsOnExpedition()) {
                auto it = player.expeditions.datas.find(ship.expeditionID);
                if (it != player.expeditions.datas.end()) {
                    const Expedition& e = it->second;
                    // Any state but InProgress counts as being back, so such a ship lies at the
                    // pier in its resting colour even though it still belongs to an expedition.
                    back = e.state != ExpeditionState::InProgress;
                    // A duration of zero or less is taken as finished, which avoids the division.
                    // With 450 of 600 seconds left the progress is 0.25, and the ship is about
                    // 0.71 of its range out.
                    const float progress = back || e.duration <= 0
                                               ? 1.f
                                               : 1.f - static_cast<float>(e.SecondsLeft()) / e.duration;
                    distance = back ? 0.f : ShipDistance(progress);
                }
            }
            // Each ship has its berth along the pier; out at sea it keeps to its own lane.
            const float lane = (static_cast<float>(berth++) - 1.5f) * 1.6f;
            // At rest a ship lies 2.5 units out from the pier. The lanes are centred for four
            // ships, at -2.4, -0.8, 0.8 and 2.4 units to the side; a fifth goes on at 4.
            const engine::Vec3 at{pier.x + out.x * (2.5f + distance) + side.x * lane, 0.f,
                                  pier.z + out.z * (2.5f + distance) + side.z * lane};
            const engine::Vec3 centre = camera.WorldToScreen(at);
            WorldMark mark;
            mark.kind = "ship";
            mark.object = config->name;
            mark.x = centre.x;
            mark.y = centre.y;
            // Readable however far the camera is zoomed out.
            mark.width = std::max(44.f, 1.6f * pixelsPerUnit_);
            mark.height = std::max(20.f, 0.8f * pixelsPerUnit_);
            mark.rounding = mark.height * 0.5f;
            mark.fill = ship.IsOnExpedition() && !back ? 0xC9A06AFFu : 0x8A5A2EFFu;
            mark.outline = 0x3B2514FFu;
            mark.outlineWidth = 2.f;
            mark.label = Lang::GetText(config->title);
            mark.labelSize = 12.f;
            mark.order = kWorkerOrder;
            Add(std::move(mark));
        }
    }
}

// Adds a pill above each thing the player can find at the moment: the seagull, the passing ship
// and the mini reward.
void WorldPicture::AddFoundRewards(engine::Engine& engine, const CameraView& camera) {
    const double now = engine.Time().realTime;
    // The pill hangs above the top of the object's looks, or above its position when it has none.
    // The phase comes from the clock alone, so no state is kept between captures.
    auto tag = [&](const engine::GameObject& object, const std::string& kind, const std::string& text,
                   uint32_t fill) {
        const auto bounds = LookBounds(object, camera, pixelsPerUnit_);
        const engine::Vec3 at = camera.WorldToScreen(object.transform().Position());
        WorldMark mark;
        mark.kind = kind;
        mark.object = object.Name();
        mark.objectId = object.InstanceId();
        mark.x = bounds ? (bounds->left + bounds->right) * 0.5f : at.x;
        // Bobs a little, to catch the eye.
        mark.y = (bounds ? bounds->top : at.y) - 14.f - 3.f * static_cast<float>(std::sin(now * 4.0));
        // The room is estimated without a font, as 8 pixels a byte plus 24: "Found!" gives 72, and
        // short texts get 60. Letters outside ASCII take several bytes in UTF-8 and so make the
        // pill wider.
        mark.width = std::max(60.f, 8.f * static_cast<float>(PlainText(text).size()) + 24.f);
        mark.height = 22.f;
        mark.rounding = 11.f;
        mark.fill = fill;
        mark.label = text;
        mark.labelSize = 13.f;
        // Above the badges and the storage gauge, but below the hold ring.
        mark.order = kBadgeOrder + 5;
        Add(std::move(mark));
    };
    if (auto* seagull = SeagullComponent::Current(); seagull && seagull->IsActive())
        if (auto* look = seagull->Content()) tag(*look, "seagull", Lang::GetText("Seagull"), 0x1B2A3AE6u);
    if (auto* ship = ShipPassage::Current(); ship && ship->IsActive())
        if (auto* look = ship->Content())
            tag(*look, "passing_ship", Lang::GetText("Passing ship"), 0x1B2A3AE6u);
    // Here the content itself has to be active in the scene, as there is no IsActive test like the
    // one the other two have.
    if (auto* rewards = MiniRewardsManager::Current())
        if (auto* place = rewards->CurrentReward())
            if (auto* look = place->Content(); look && look->ActiveInHierarchy())
                tag(*look, "mini_reward", Lang::GetText("Found!"), 0xE0A020F0u);
}

// Covers only badges for which the scene shows no look; those with looks come through AddSprites
// and are arranged by SpreadBadges.
void WorldPicture::AddBadges(engine::Engine& engine, const CameraView& camera) {
    for (auto* badge : engine.FindObjectsOfType<UIClaimGenerator>()) {
        if (!badge->enabled() || !badge->IsInitialized() || HasLook(badge->gameObject())) continue;
        // The scene draws no badge here: a pill above the building says what it waits for.
        std::string text;
        uint32_t fill = 0x1B2A3AE6u;
        // The order of these tests is their priority: a generator that is both full and paused
        // says "Full". When none applies the text stays empty and the mark becomes a progress bar.
        if (badge->full) {
            text = "Full";
            fill = 0xC0392BF0u;
        } else if (badge->paused) {
            text = "Paused";
        } else if (badge->noWorkers) {
            text = "No workers";
            fill = 0x8E5A1EF0u;
        } else if (badge->noResources) {
            text = "No resources";
            fill = 0x8E5A1EF0u;
        } else if (badge->readyToSend && badge->producedAmount > 0.0) {
            const ItemGlyph glyph = ItemGlyph::ForItem(badge->producedItem);
            const std::string amount = NumberUtils::Format(badge->producedAmount);
            text = glyph.sprite >= 0 ? fmt::format("<sprite={}> {}", glyph.sprite, amount) : amount;
            fill = 0x2E7D32F0u;
        }
        const engine::Vec3 at = camera.WorldToScreen(badge->transform().Position());
        WorldMark mark;
        mark.kind = "badge";
        mark.object = badge->gameObject().Name();
        mark.x = at.x;
        mark.y = at.y;
        // Estimated at 9 pixels a byte of plain text plus 30: "No workers" gives 120. Tags are not
        // counted, so the spare 30 also has to hold the glyph.
        mark.width =
            text.empty() ? 44.f : std::max(44.f, 9.f * static_cast<float>(PlainText(text).size()) + 30.f);
        mark.height = text.empty() ? 10.f : 24.f;
        mark.rounding = mark.height * 0.5f;
        mark.fill = text.empty() ? 0 : fill;
        mark.label = text;
        mark.labelSize = 13.f;
        mark.order = kBadgeOrder;
        // Nothing to say: the mark turns into a bare bar of 44 by 10 pixels. Progress is set only
        // here, so the pills with text carry no bar.
        if (text.empty()) {
            mark.shape = WorldMark::Shape::None;
            mark.progress = std::clamp(badge->progress, 0.f, 1.f);
        }
        Add(std::move(mark));
    }
}

void WorldPicture::AddWorkers(engine::Engine& engine, const CameraView& camera) {
    for (auto* worker : engine.FindObjectsOfType<WorkerController>()) {
        if (!worker->enabled()) continue;
        const engine::Vec3 at = camera.WorldToScreen(worker->transform().Position());
        // At least 10 pixels, so workers can still be seen when the camera is far away.
        const float size = std::max(10.f, 1.4f * pixelsPerUnit_);
        if (!HasLook(worker->gameObject())) {
            WorldMark body;
            body.kind = "worker";
            body.object = worker->gameObject().Name();
            body.shape = WorldMark::Shape::Circle;
            body.x = at.x;
            body.y = at.y;
            body.width = body.height = size;
            body.fill = 0xF2994AFFu;
            body.outline = 0x5A3A1AFFu;
            body.outlineWidth = 1.5f;
            body.order = kWorkerOrder;
            Add(std::move(body));
        }
        // The load is independent of the body above, so a worker with a look of its own gets it
        // too.
        if (!worker->IsCarrying() || worker->item.itemID == 0) continue;
        // The load: the carried good's glyph over the worker's box (unless the box shows it already).
        engine::GameObject* box = worker->gameObject().Find(worker->resourceBox);
        auto* boxLook = box ? box->GetComponent<engine::SpriteRenderer>() : nullptr;
        // A box with a sprite is already drawn by AddSprites, and a second glyph would lie over
        // it.
        if (boxLook && boxLook->enabled() && !boxLook->sprite.empty()) continue;
        const ItemGlyph glyph = ItemGlyph::ForItem(worker->item.itemID);
        if (glyph.sprite < 0) continue;
        // Without a box object the load sits on the worker itself.
        const engine::Vec3 where = box ? camera.WorldToScreen(box->transform().Position()) : at;
        WorldMark load;
        load.kind = "load";
        load.object = worker->gameObject().Name();
        load.shape = WorldMark::Shape::None;
        load.x = where.x;
        load.y = where.y;
        load.label = fmt::format("<sprite={}>", glyph.sprite);
        load.labelSize = std::clamp(size * 0.8f, 12.f, 22.f);
        load.order = kWorkerOrder + 1;
        Add(std::move(load));
    }
}

// Each initialized unit gives a body, a strike mark while it attacks, and a health bar when one is
// due. Their orders rise in that sequence, so the bar lies on top.
void WorldPicture::AddUnits(engine::Engine& engine, const CameraView& camera) {
    for (auto* unit : engine.FindObjectsOfType<UnitController>()) {
        if (!unit->isInitialized) continue;
        const engine::Vec3 at = camera.WorldToScreen(unit->transform().Position());
        const float size = std::max(10.f, 1.6f * pixelsPerUnit_);
        const bool player = unit->Team() == UnitTeam::Player;
        WorldMark ring;
        ring.kind = "unit";
        ring.object = unit->gameObject().Name();
        ring.objectId = unit->gameObject().InstanceId();
        ring.shape = WorldMark::Shape::Circle;
        ring.x = at.x;
        ring.y = at.y;
        ring.width = ring.height = size;
        // The body in its side's colour; the outline says melee (dark) or ranged (light).
        const bool ranged = unit->gameObject().GetComponent<ProjectileAttackComponent>() != nullptr;
        // The unit's colour component decides when there is one; blue for the player's side and
        // red for the others otherwise.
        const uint32_t side = unit->unitColor ? unit->unitColor->ColorOf(unit->Team()) : (player ? 0x2F80EDFFu : 0xD64545FFu);
        // A dead unit keeps its body, in a half clear grey, but loses its health bar further down.
        ring.fill = unit->isDead ? 0x55555599u : side;
        ring.outline = ranged ? 0xF4F1E8FFu : 0x1B1B1BFFu;
        ring.outlineWidth = unit->isAttacking ? 3.5f : 2.f;
        ring.order = kUnitOrder;
        Add(std::move(ring));
        if (unit->isAttacking) {
            // The weapon's side: a small mark ahead of the body, growing towards the hit.
            const float reach = size * (0.45f + 0.35f * (unit->anim ? unit->anim->NormalizedTime() : 0.f));
            WorldMark strike;
            strike.kind = "strike";
            strike.object = unit->gameObject().Name();
            strike.shape = WorldMark::Shape::Circle;
            // The reach goes from 0.45 to 0.8 of the body's size as the animation's time goes from
            // 0 to 1: 18 to 32 pixels for a body of 40. That is from just inside the body's edge
            // to well beyond it.
            strike.x = at.x + unit->forward.x * reach;
            // Subtracted because y grows downwards on the screen, so a unit facing along positive
            // z strikes upwards.
            strike.y = at.y - unit->forward.z * reach;
            strike.width = strike.height = size * 0.35f;
            strike.fill = 0xFFFFFFE0u;
            strike.order = kUnitOrder + 1;
            Add(std::move(strike));
        }
        // The bar as the body's health bar shows it (the unit's own health without one).
        const bool barShown = unit->hpBar ? unit->hpBar->Visible() : unit->HealthBarVisible();
        if (!barShown || unit->isDead) continue;
        WorldMark bar;
        bar.kind = "healthbar";
        bar.object = unit->gameObject().Name();
        bar.shape = WorldMark::Shape::Rect;
        bar.x = at.x;
        bar.y = at.y - size * 0.85f;
        bar.width = size * 1.2f;
        bar.height = std::max(3.f, size * 0.16f);
        // The fill makes the renderer set the bar inside this shape, with a dark rim. A body of 40
        // gives a height of 6.4 and a rim of 1.28 pixels.
        bar.fill = 0x1B1B1BCCu;
        // The share comes from the same source as the visibility above, the body's health bar or
        // else the unit, so the two cannot disagree.
        bar.progress = unit->hpBar ? unit->hpBar->Share() : unit->HealthShare();
        bar.progressColor = player ? 0x6FCF97FFu : 0xF2994AFFu;
        bar.order = kUnitOrder + 2;
        Add(std::move(bar));
    }
}

// Arranges the round markers of badges the scene draws itself. It changes the sprite marks in
// place and adds none, so the pointers in `shown` stay good. The marks are new in each capture, so
// the shifts do not pile up.
void WorldPicture::SpreadBadges(engine::Engine& engine) {
    for (auto* badge : engine.FindObjectsOfType<UIClaimGenerator>()) {
        if (!badge->enabled() || !badge->gameObject().ActiveInHierarchy()) continue;
        // The round markers of the badge that are shown now, in their authored order.
        std::vector<WorldMark*> shown;
        for (const auto& child : badge->gameObject().Children()) {
            auto* look = child->GetComponent<engine::SpriteRenderer>();
            if (!look || !look->enabled() || !child->ActiveInHierarchy() ||
                look->shape != engine::SpriteRenderer::Shape::Circle)
                continue;
            for (auto& mark : marks_)
                if (mark.objectId == child->InstanceId() && mark.kind == "sprite") shown.push_back(&mark);
        }
        // A count fits its marker: a smaller text, and a pill when the circle is still too narrow.
        for (auto* mark : shown) {
            if (mark->label.empty()) continue;
            // An authored size is kept; only a missing one is derived from the marker's height.
            if (mark->labelSize <= 0.f) mark->labelSize = std::clamp(mark->height * 0.75f, 10.f, kNameSize);
            // Uses the rough estimate, not the real font: three digits at size 15 take 0.6 * 15 *
            // 3 = 27, and 33 with the margin, so a circle 26 pixels wide becomes a pill of 33.
            const float text = LabelLayout::EstimateWidth(PlainText(mark->label), mark->labelSize) + 6.f;
            if (text > mark->width) {
                mark->shape = WorldMark::Shape::Rect;
                mark->rounding = mark->height * 0.5f;
                mark->width = text;
            }
        }
        // A single marker stays where the scene put it.
        if (shown.size() < 2) continue;
        float step = 0.f;
        // The widest marker sets the step for all, so markers that start from the same x cannot
        // overlap. This has to follow the widening above.
        for (const auto* mark : shown) step = std::max(step, mark->width);
        step += 4.f;
        // Centres the row: three markers at most 26 wide give a step of 30 and shifts of -30, 0
        // and 30. Each shift is added to the marker's own x.
        const float first = -0.5f * step * static_cast<float>(shown.size() - 1);
        for (size_t i = 0; i < shown.size(); ++i) shown[i]->x += first + step * static_cast<float>(i);
    }
}

void WorldPicture::FitLabels(const LabelLayout::Measure& measure) {
    // The names: labels of several letters on the ground's looks and buildings. Short marks ("+",
    // "!", "x2") and the badges' counts keep their place.
    std::vector<size_t> names;
    std::vector<LabelLayout::Label> labels;
    // Names shrink with the zoom: they have their full size at the default scale or closer, and go
    // down to kMinNameSize as the camera backs off.
    const float size =
        std::clamp(kNameSize * pixelsPerUnit_ / kDefaultPixelsPerUnit, kMinNameSize, kNameSize);
    for (size_t i = 0; i < marks_.size(); ++i) {
        auto& mark = marks_[i];
        if (mark.label.empty() || mark.order >= kBadgeOrder) continue;
        if (mark.kind != "sprite" && mark.kind != "building" && mark.kind != "storage") continue;
        const std::string plain = PlainText(mark.label);
        // The length is in bytes. A label that differs from its plain text holds tags, and the
        // fitted plain text would lose its glyph or colours, so it is left alone.
        if (plain.size() < 4 || plain != mark.label) continue;
        if (mark.labelSize <= 0.f) mark.labelSize = size;
        // The two lists grow together, so entry k of the fitted result belongs to the mark at
        // names[k].
        names.push_back(i);
        labels.push_back({plain, mark.x, mark.y, mark.labelSize});
    }
    const auto fitted = LabelLayout::Layout(labels, measure);
    // A name with too little room comes back empty, and the renderer skips empty labels; the
    // mark's shape stays.
    for (size_t k = 0; k < names.size(); ++k) marks_[names[k]].label = fitted[k].text;
}

// Outlines the object under the pointer when it can be tapped, and sets hovering_ only then.
void WorldPicture::AddHover(engine::Engine& engine, const CameraView& camera, const engine::Vec3& pointer) {
    const engine::RaycastHit hit = engine.Physics().Raycast(camera.ScreenPointToRay(pointer));
    // The component has to be on the very object the ray hit; one on a parent does not count.
    if (!hit || !hit.object->GetComponent<TapComponent>()) return;
    const auto bounds = LookBounds(*hit.object, camera, pixelsPerUnit_);
    // An object that can be tapped but shows no look gets neither an outline nor the hovering
    // flag.
    if (!bounds) return;
    hovering_ = true;
    WorldMark mark;
    mark.kind = "hover";
    mark.object = hit.object->Name();
    mark.objectId = hit.object->InstanceId();
    mark.x = (bounds->left + bounds->right) * 0.5f;
    mark.y = (bounds->top + bounds->bottom) * 0.5f;
    // Three pixels wider on each side, so the outline runs around the looks and not over their
    // edges.
    mark.width = bounds->right - bounds->left + 6.f;
    mark.height = bounds->bottom - bounds->top + 6.f;
    mark.outline = 0xFFF3C0E6u;
    mark.outlineWidth = 2.5f;
    mark.rounding = 6.f;
    mark.order = kBuildingOrder + 2;
    Add(std::move(mark));
}

void WorldPicture::AddHoldRing(engine::Engine& engine) {
    for (auto* ring : engine.FindObjectsOfType<UIHoldProgressWidget>()) {
        // Rings that are hidden or scaled almost to nothing are left out.
        if (!ring->enabled() || !ring->visible || ring->scale <= 0.01f) continue;
        // Already in screen pixels: the ring follows the finger's target.
        WorldMark mark;
        mark.kind = "hold";
        mark.object = ring->gameObject().Name();
        mark.shape = WorldMark::Shape::Circle;
        mark.x = ring->screenPosition.x;
        mark.y = ring->screenPosition.y;
        // The size depends only on the ring's own scale, so it stays the same at every zoom.
        mark.width = mark.height = 44.f * ring->scale;
        mark.fill = 0x1B2A3A90u;
        // On a circle the renderer draws progress as a ring around it, filling clockwise from the
        // top, not as a bar.
        mark.progress = std::clamp(ring->fill, 0.f, 1.f);
        mark.progressColor = ring->used ? 0x7FD85AFFu : 0xF2A541FFu;
        // The highest order given in these methods, so a badge or a found reward does not cover
        // the ring.
        mark.order = kBadgeOrder + 10;
        Add(std::move(mark));
    }
}

}  // namespace archipel::frontend
