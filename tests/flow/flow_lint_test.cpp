#include "flow_fixture.h"

#include "flow/area_save.h"
#include "flow/flow_lint.h"
#include "flow/save_loading_manager.h"

namespace flowtest {
namespace {

class FlowLintTest : public FlowTest {
 protected:
  qv::ContentErrors lint() {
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

TEST_F(FlowLintTest, TheFixtureLevelIsClean) {
  open(k关卡A);
  EXPECT_EQ(lint().size(), 0u) << text(lint());
}

TEST_F(FlowLintTest, DoorListsOfSavePointAndRestoreMustAgree) {
  struct Case {
    const char* name;
    void (*change)(区域保存&, 加载存档管理器&);
    const char* field;
  } cases[] = {
      {"order", [](区域保存& s, 加载存档管理器&) { std::swap(s.门[0], s.门[1]); }, "门"},
      {"length", [](区域保存& s, 加载存档管理器&) { s.门.pop_back(); }, "门"},
      {"doors flag", [](区域保存& s, 加载存档管理器&) { s.场景中是否有门 = false; },
       "场景中是否有门"},
      {"missing leaf",
       [](区域保存& s, 加载存档管理器& r) {
         s.门[1] = nullptr;
         r.门[1] = nullptr;
       },
       "门"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(k关卡A);
    c.change(component<区域保存>("存档点"), component<加载存档管理器>("读档"));
    qv::ContentErrors errors = lint();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].field.find(c.field), std::string::npos) << text(errors);
    EXPECT_EQ(errors[0].path, c.field == std::string("场景中是否有门") ? "读档" : errors[0].path);
  }
}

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
