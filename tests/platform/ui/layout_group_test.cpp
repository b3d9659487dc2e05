#include "platform/ui/layout_group.h"

#include "ui_fixture.h"

namespace qv::test {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  // A 340 x 300 container with its upper-left corner at (100, 500).
  GameObject& box = element("显示器", {100, 200}, {340, 300});
  LayoutGroup& grid = box.addComponent<LayoutGroup>();

  void SetUp() override {
    grid.cellSize = {100, 80};
    grid.spacing = {10, 5};
    grid.padding = {5, 10};
  }
  GameObject& slot(int i) {
    // Copies arrive at the origin, as the backpack places them.
    GameObject& o = run.createObject("slot" + std::to_string(i), &box.transform());
    o.addComponent<Rect>();
    o.transform().setPosition({});
    return o;
  }
};

TEST_F(LayoutGroupTest, ChildrenFillRowsFromTheUpperLeft) {
  for (int columns : {0, 2}) {
    SCOPED_TRACE(columns);
    grid.columns = columns;
    int perRow = columns ? columns : 3;  // (340 - 5 + 10) / 110
    std::vector<GameObject*> slots;
    for (int n = 0; n < 5; ++n)
      slots.push_back(&slot(n));
    slots[1]->setActive(false);  // an inactive child keeps no cell
    frame();
    int cell = 0;
    for (GameObject* s : slots) {
      if (!s->activeSelf())
        continue;
      int col = cell % perRow, row = cell / perRow;
      ++cell;
      // Centre of the cell: pivots are at the middle of each slot.
      Vec3 p = s->transform().position();
      EXPECT_FLOAT_EQ(p.x, 100 + 5 + col * 110 + 50) << s->name();
      EXPECT_FLOAT_EQ(p.y, 500 - 10 - row * 85 - 40) << s->name();
      EXPECT_EQ(s->getComponent<Rect>()->size, grid.cellSize);
    }
    for (GameObject* s : slots)
      run.destroyImmediate(*s);
  }
}

// Content for twice the screen: the same grid at half its size in pixels,
// from the container's upper-left corner wherever the canvas put it.
TEST_F(LayoutGroupTest, CellsScaleWithTheCanvas) {
  canvas.referenceWidth = 1600;
  canvas.referenceHeight = 1200;
  frame();
  ScreenRect container = box.getComponent<Rect>()->screenRect();
  EXPECT_NEAR(container.max.x - container.min.x, 170, 1e-3f);
  std::vector<GameObject*> slots;
  for (int n = 0; n < 4; ++n)
    slots.push_back(&slot(n));
  frame();
  for (int n = 0; n < 4; ++n) {
    int col = n % 3, row = n / 3;
    ScreenRect r = slots[std::size_t(n)]->getComponent<Rect>()->screenRect();
    float left = container.min.x + (5 + col * 110) * 0.5f;
    float top = container.max.y - (10 + row * 85) * 0.5f;
    EXPECT_NEAR(r.min.x, left, 1e-3f) << n;
    EXPECT_NEAR(r.max.y, top, 1e-3f) << n;
    EXPECT_NEAR(r.max.x - r.min.x, 50, 1e-3f) << n;
    EXPECT_NEAR(r.max.y - r.min.y, 40, 1e-3f) << n;
  }
}

}  // namespace
}  // namespace qv::test
