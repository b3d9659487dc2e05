/*
 * Lints the fixture level after breaking it in known ways. Each test opens the level, changes the
 * save point or the restore component in memory, and looks for the matching error; the content on
 * disk stays as it is.
 */
#include "flow_fixture.h"

#include "flow/area_save.h"
#include "flow/flow_lint.h"
#include "flow/save_loading_manager.h"

namespace flowtest {
namespace {

class FlowLintTest : public FlowTest {
 protected:
  qv::ContentErrors lint() {
    // Only the flow checks are added, so no other rule can contribute errors. The scene file name
    // passed below labels the errors.
    qv::LintChecks checks;
    addFlowLintChecks(checks);
    qv::ContentErrors errors;
    for (const auto& root : run->activeScene().roots())
      checks.checkTree(*root, "scenes/关卡A.json", errors);
    return errors;
  }
  std::string text(const qv::ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors)
      all += e.text() + "\n";
    return all;
  }
};

// The baseline for the other tests: with no errors here, those found later come from the changes
// made.
TEST_F(FlowLintTest, TheFixtureLevelIsClean) {
  open(k关卡A);
  EXPECT_EQ(lint().size(), 0u) << text(lint());
}

TEST_F(FlowLintTest, DoorListsOfSavePointAndRestoreMustAgree) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas fit because they capture nothing.
    void (*change)(区域保存&, 加载存档管理器&);
    const char* path;
    const char* field;
    const char* says;
  } cases[] = {
      {"order", [](区域保存& s, 加载存档管理器&) { std::swap(s.门[0], s.门[1]); }, "读档",
       "加载存档管理器.门", "element 0 is"},
      {"length", [](区域保存& s, 加载存档管理器&) { s.门.pop_back(); }, "读档", "加载存档管理器.门",
       "doors, other than the save point"},
      {"doors flag", [](区域保存& s, 加载存档管理器&) { s.场景中是否有门 = false; }, "读档",
       "加载存档管理器.场景中是否有门", "other than the save point"},
      {"missing leaf",
       [](区域保存& s, 加载存档管理器& r) {
         // Cleared in both lists, so they still agree and the unset element is what gets reported.
         s.门[1] = nullptr;
         r.门[1] = nullptr;
       },
       "存档点", "区域保存.门", "element 1 is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading gives each case an undamaged level.
    open(k关卡A);
    c.change(component<区域保存>("存档点"), component<加载存档管理器>("读档"));
    qv::ContentErrors errors = lint();
    // Path, field and message must all match within a single error.
    bool found = false;
    for (const qv::ContentError& e : errors)
      found = found || (e.path == c.path && e.field == c.field &&
                        e.message.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << text(errors);
  }
}

// Three faults on one component are expected from one pass, so the first must not hide the rest.
TEST_F(FlowLintTest, SavePointNeedsFlagEyeAndRange) {
  open(k关卡A);
  auto& save = component<区域保存>("存档点");
  save.存档判定数值 = nullptr;
  save.自身 = nullptr;
  save.射线检测距离 = 0;
  std::string all = text(lint());
  EXPECT_NE(all.find("区域保存.存档判定数值"), std::string::npos) << all;
  EXPECT_NE(all.find("区域保存.自身"), std::string::npos) << all;
  EXPECT_NE(all.find("区域保存.射线检测距离"), std::string::npos) << all;
}

}  // namespace
}  // namespace flowtest
