/*
 * Checks how a button turns a click into calls on other objects, and how bad bindings are
 * reported. The fixture puts one button on the canvas and two journals outside it, labelled "1"
 * and "2", so the recorded lines show which object was called and in what order. Faults are looked
 * for in two ways: by checking the bindings up front, and by clicking and reading the run's log.
 */
#include "platform/ui/button.h"

#include "platform/ui/action_binding.h"
#include "ui_fixture.h"

namespace qv::test {
namespace {

class ButtonTest : public UiTest {
 protected:
  GameObject& buttonObject = run.createObject("按钮", &canvas.transform());
  Button& button = buttonObject.addComponent<Button>();
  GameObject& first = journal(run.createObject("first"), "1").gameObject();
  GameObject& second = journal(run.createObject("second"), "2").gameObject();
};

TEST_F(ButtonTest, ClickCallsTheBoundActionsInOrder) {
  button.addBinding(first, "Journal", "b");
  button.addBinding(second, "Journal", "a");
  button.addBinding(first, "Journal", "a");
  button.click();
  EXPECT_EQ(lines, (std::vector<std::string>{"1.b", "2.a", "1.a"}));

  lines.clear();
  // Either condition alone must silence the click, so interactable is restored before the object
  // is made inactive.
  button.interactable = false;
  button.click();
  button.interactable = true;
  buttonObject.setActive(false);
  button.click();
  EXPECT_TRUE(lines.empty());
}

TEST_F(ButtonTest, BindingsThatCannotBeCalledAreReportedWithTheButtonsPath) {
  // A null message marks a binding that must pass. Otherwise the check must give exactly one
  // fault, naming the list and index at fault.
  struct Case {
    const char* component;
    const char* action;
    bool withTarget;
    const char* message;
    const char* field;  // the list entry the author has to change
  };
  const Case cases[] = {
      {"Journal", "a", true, nullptr, nullptr},
      {"Journal", "捡起3", true, "Journal has no action \"捡起3\"", "Button.onClickActions[0]"},
      {"Nope", "a", true, "\"Nope\" is not a component type", "Button.onClickComponents[0]"},
      {"Button", "a", true, "Button has no action", "Button.onClickActions[0]"},
      {"Journal", "a", false, "no target object", "Button.onClickTargets[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    button.onClickTargets.clear();
    // The three lists are parallel: entry 0 of each together forms one binding.
    button.onClickComponents = {c.component};
    button.onClickActions = {c.action};
    button.onClickTargets.emplace_back(c.withTarget ? &first : nullptr);
    std::vector<BindingFault> errors;
    checkUiBindings(run.registry(), canvas.gameObject(), errors);
    if (!c.message) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "画布/按钮");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
  }
}

TEST_F(ButtonTest, ABindingToAnObjectWithoutTheComponentIsSkippedAndLoggedOnce) {
  GameObject& bare = run.createObject("bare");
  button.addBinding(bare, "Journal", "a");
  // This binding comes after the broken one, so the "1.a" lines prove that a skipped binding does
  // not stop those behind it.
  button.addBinding(first, "Journal", "a");
  button.click();
  button.click();
  EXPECT_EQ(lines, (std::vector<std::string>{"1.a", "1.a"}));
  std::size_t reports = 0;
  for (const std::string& l : run.log().lines())
    reports += l.find("bare has no Journal") != std::string::npos;
  EXPECT_EQ(reports, 1u);

  // Of the two bindings, just the one to "bare" is a fault.
  EXPECT_EQ(validateBindings(run).size(), 1u);
}

}  // namespace
}  // namespace qv::test
