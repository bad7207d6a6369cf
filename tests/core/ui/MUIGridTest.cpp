/*
 * Checks where a grid puts its children and how wide it makes itself. The fixture sets up a grid
 * of three columns and adds fixed-size cells; running a frame makes the grid lay them out, so
 * positions are read after Frames. Most results are compared as top-left corners measured
 * downwards from the grid's top, which keeps the expected values free of pivots and signs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/MUIGrid.h"
#include "core/ui/UIRect.h"
#include "engine/TweenEngine.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace m_u_i_grid_test {

using namespace uitest;

constexpr float kW = 100.f;
constexpr float kH = 50.f;

class MUIGridTest : public WidgetTest {
protected:
    MUIGridTest() {
        auto& object = Object("Grid");
        grid = &object.AddComponent<MUIGrid>();
        grid->columns = 3;
        grid->spacing = {10.f, 20.f};
        grid->rect->SetSize(400.f, 300.f);
    }
    UIRect& AddChild() {
        auto& child = engine.CreateObject("Cell" + std::to_string(children.size()), &grid->gameObject());
        auto& rect = child.AddComponent<UIRect>();
        rect.SetSize(kW, kH);
        children.push_back(&rect);
        return rect;
    }
    // The cell's top-left corner inside the grid.
    static engine::Vec3 Corner(const UIRect& r) {
        // UI y points up and the result points down, hence the minus. With a pivot of 0.5, a cell
        // of the second row at y = -85 gives -(-85 + 25) = 60.
        return {r.anchoredPosition.x - r.pivot.x * kW, -(r.anchoredPosition.y + (1.f - r.pivot.y) * kH), 0.f};
    }

    MUIGrid* grid = nullptr;
    std::vector<UIRect*> children;
};

TEST_F(MUIGridTest, SevenChildrenInThreeColumnsMakeRowsOfThreeThreeAndOne) {
    for (int i = 0; i < 7; ++i) AddChild();
    Frames(1);
    // The step from cell to cell takes in half the spacing: 100 + 5 = 105 across and 50 + 10 = 60
    // down.
    const float dx = kW + 10.f / 2;
    const float dy = kH + 20.f / 2;
    const std::vector<engine::Vec3> corners = {{0, 0},   {dx, 0},      {2 * dx, 0}, {0, dy},
                                               {dx, dy}, {2 * dx, dy}, {0, 2 * dy}};
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FLOAT_EQ(Corner(*children[i]).x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(Corner(*children[i]).y, corners[i].y) << i;
        EXPECT_EQ(children[i]->anchorMin, (engine::Vec3{0.f, 1.f})) << "anchored at the top-left";
    }
    EXPECT_FLOAT_EQ(children[3]->anchoredPosition.y, -(kH + 20.f / 2) - 0.5f * kH) << "second row";
    EXPECT_FLOAT_EQ(grid->rect->Width(), 3 * kW) << "more children than columns: the columns' width";
}

TEST_F(MUIGridTest, FewerChildrenThanColumnsSizeTheGridWithSpacing) {
    AddChild();
    AddChild();
    Frames(1);
    // Here the spacing counts in full, once per child: 200 + 20 = 220, where seven children give
    // 300 with none.
    EXPECT_FLOAT_EQ(grid->rect->Width(), 2 * kW + 2 * 10.f);
}

TEST_F(MUIGridTest, CentredGridShiftsTheRowsByHalfACell) {
    grid->childAlignment = MUIGrid::Alignment::UpperCenter;
    for (int i = 0; i < 4; ++i) AddChild();
    Frames(1);
    // Width 300 after sizing: start offset (300 - 100) / 2, minus half of three cells, plus half a cell.
    const float x0 = 100.f - 0.5f * 3 * kW + kW / 2;
    // x0 comes to 100 - 150 + 50 = 0.
    EXPECT_FLOAT_EQ(Corner(*children[0]).x, x0);
    EXPECT_FLOAT_EQ(Corner(*children[3]).x, x0) << "the second row starts under the first";
}

TEST_F(MUIGridTest, AnimatedGridPlacesAtOnceFirstAndGlidesAfterwards) {
    grid->animate = true;
    grid->tweenDuration = 0.25f;
    for (int i = 0; i < 4; ++i) AddChild();
    Frames(1);
    EXPECT_FLOAT_EQ(Corner(*children[3]).y, kH + 10.f) << "the first layout places at once";

    // The first cell goes away: the others move up one place each, over the tween.
    engine.Destroy(children[0]->gameObject());
    // Destroy takes effect at the flush; without it the frame below could still lay out four
    // cells.
    engine.FlushDestroyed();
    Frames(1);
    EXPECT_TRUE(engine.Tweens().IsTweening(children[3]->InstanceId()));
    EXPECT_GT(Corner(*children[3]).y, 0.f) << "still on its way";
    Frames(8);
    // The cell has moved from the fourth place, at (0, 60), to the third, at (210, 0).
    EXPECT_FLOAT_EQ(Corner(*children[3]).x, 2 * (kW + 5.f));
    EXPECT_FLOAT_EQ(Corner(*children[3]).y, 0.f);
    EXPECT_FALSE(engine.Tweens().IsTweening(children[3]->InstanceId()));
}

}  // namespace
}  // namespace archipel
