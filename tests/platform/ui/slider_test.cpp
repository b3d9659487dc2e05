/*
 * Checks the slider's value rules, its change notifications, and the link between value, fill and
 * finger. Values are set by code, by writing the stored field as authored content would, or by
 * dragging. The fill width and the finger's position are both shares of the bar's length, so the
 * expected numbers follow from the bar's rect.
 */
#include "platform/ui/slider.h"

#include "ui_fixture.h"

namespace qv::test {
namespace {

class SliderTest : public UiTest {};

TEST_F(SliderTest, ValueStaysInRangeAndWholeWhenAsked) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Halves round up here, as 9.5 gives 10. An empty range gives its single value, and NAN falls
  // back to the minimum.
  const Case cases[] = {
      {0, 100, false, 50.5f, 50.5f}, {0, 100, false, -1, 0},   {0, 100, false, 100.01f, 100},
      {0, 100, true, 9.5f, 10},      {0, 100, true, 9.49f, 9}, {0, 1, true, 0.7f, 1},
      {-5, 5, false, -7, -5},        {2, 2, false, 3, 2},      {0, 1, false, NAN, 0},
  };
  for (const Case& c : cases) {
    auto& s = run.createObject("s").addComponent<Slider>();
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    s.setValue(c.set);
    EXPECT_EQ(s.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST_F(SliderTest, AuthoredValueIsBroughtInRangeOnAwakeAndChangesCallTheBindings) {
  GameObject& target = journal(run.createObject("t"), "t").gameObject();
  auto* templ = new GameObject("bar");
  auto& s = templ->addComponent<Slider>();
  s.maxValue = 100;
  // Writing through the reflected field goes around setValue(), leaving 250 stored against a
  // maximum of 100 until the copy awakes.
  const FieldInfo* value = Slider::staticType().field("value");
  ASSERT_NE(value, nullptr);
  *static_cast<float*>(value->address(s)) = 250;
  s.onValueChangedTargets.emplace_back(&target);
  s.onValueChangedComponents = {"Journal"};
  s.onValueChangedActions = {"a"};
  run.assets().addPrefab("bar", std::unique_ptr<GameObject>(templ));
  // The assets now own the template, and the raw pointer is still good for copying it.
  auto& bar = *run.instantiate(*templ).getComponent<Slider>();
  EXPECT_EQ(bar.value(), 100);
  EXPECT_TRUE(lines.empty());

  // Bringing the value in range on awake called nothing, and setting 100 or 40 again is no change,
  // so just the step from 100 to 40 is recorded.
  bar.setValue(100);
  bar.setValue(40);
  bar.setValue(40);
  EXPECT_EQ(lines, (std::vector<std::string>{"t.a"}));
}

TEST_F(SliderTest, FillFollowsTheValueAndAFingerDragsIt) {
  GameObject& bar = element("bar", {100, 100}, {200, 20});
  bar.addComponent<UiImage>();
  auto& s = bar.addComponent<Slider>();
  s.maxValue = 10;
  GameObject& area = element("area", {100, 100}, {200, 20}, &bar.transform());
  GameObject& fill = element("fill", {100, 100}, {0, 20}, &area.transform());
  s.fillRect = fill.getComponent<Rect>();

  s.setValue(2.5f);
  // 2.5 of 10 is a quarter of the 200 px bar. The width follows setValue() at once, with no frame
  // between.
  EXPECT_FLOAT_EQ(fill.getComponent<Rect>()->size.x, 50);
  EXPECT_FLOAT_EQ(fill.transform().position().x, 100);

  input.fingerDown(0, {150, 110});
  frame();
  // The finger is 50 px along a 200 px bar, which is again 2.5. Dragging past the end then stops
  // at the maximum.
  EXPECT_FLOAT_EQ(s.value(), 2.5f);
  input.fingerMove(0, {500, 110});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 10);
  EXPECT_FLOAT_EQ(fill.getComponent<Rect>()->size.x, 200);
}

// Content for twice the screen: 400 units of bar are 200 px from x = 100.
TEST_F(SliderTest, AFingerDragsAlongTheScaledBar) {
  canvas.referenceWidth = 1600;
  canvas.referenceHeight = 1200;
  // Run before the bar is made, so that it is placed on a canvas already at half scale.
  frame();
  GameObject& bar = element("bar", {100, 100}, {400, 40});
  bar.addComponent<UiImage>();
  auto& s = bar.addComponent<Slider>();
  s.maxValue = 100;
  input.fingerDown(0, {150, 110});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 25);
  input.fingerMove(0, {299, 110});
  frame();
  // 199 of 200 px along the bar.
  EXPECT_NEAR(s.value(), 99.5f, 1e-3f);
}

}  // namespace
}  // namespace qv::test
