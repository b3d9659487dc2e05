/*
 * Feeds the same JSON values through two paths, the scene loader and assignField on a live object,
 * and demands the same verdict, the same message and the same printed result. Shared content is
 * loaded first, then a plain scene is activated so that references have objects to resolve
 * against. Each case then builds a second scene, which is not activated, and compares it with the
 * live one.
 */
#include "platform/scene/field_values.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_loader.h"
#include "scene_test_types.h"

namespace qv::test {
namespace {

// A value a scene file takes is what `set` takes, and reads back the same.
TEST(FieldValuesTest, SceneFilesAndTheRunnerAgreeOnEveryValue) {
  ProjectSettings project;
  project.layers[8] = "玩家";
  qv::Run run(sceneTestRegistry(), RunOptions{.echoLog = false});
  ContentErrors errors;
  std::vector<ContentFile> assets{
      {"assets/a.json", "a", R"({"assets": [{"type": "TestClip", "name": "step"}]})"}};
  std::vector<ContentFile> prefabs{{"prefabs/door.json", "door", "{}"}};
  ASSERT_TRUE(
      loadSharedContent(sceneTestRegistry(), project, assets, prefabs, run.assets(), errors));
  LoadEnvironment env{sceneTestRegistry(), project, run.assets()};
  // The member is spliced in behind the type and so brings its own leading comma; an empty one
  // leaves a plain Probe. Object b is there for the reference cases to find.
  auto sceneWith = [](const std::string& member) {
    return R"({"scene": "t", "objects": [{"name": "a", "components": [{"type": "Probe")" + member +
           R"(}]}, {"name": "b", "components": [{"type": "Probe"}]}]})";
  };
  run.activateScene(buildScene(env, sceneWith(""), "t.json", "t", 0, errors));
  Probe& live = *findIncludingInactive(run, "a")->getComponent<Probe>();

  struct Case {
    const char* field;
    const char* value;
    bool fits;
  } cases[] = {
      {"count", "3", true},
      {"count", "1.5", false},
      {"count", "4294967296", false},
      {"speed", "1e300", false},
      {"mask", "5", false},
      {"mask", "[5]", true},
      {"mask", R"(["玩家", 0])", true},
      {"mask", R"(["Sky"])", false},
      {"v2", "[1, 2]", true},
      {"v2", "[1]", false},
      {"color", "[1, 0, 0]", true},
      {"clip", R"("step")", true},
      {"clip", R"("nope")", false},
      {"target", R"("b")", true},
      {"target", R"({"prefab": "door"})", true},
      {"target", R"("nowhere")", false},
      {"place", R"({"prefab": "door"})", true},
      {"peer", R"("b")", true},
      {"list", R"(["b", null, "a"])", true},
      {"list", R"(["b", 3])", false},
      {"numbers", "[1, 2]", true},
      {"numbers", "7", false},
  };
  // The live Probe is not reset between cases: count is still 3 when 1.5 is refused, which is why
  // each case takes its own snapshot first.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const FieldInfo& f = *Probe::staticType().field(c.field);
    errors.clear();
    std::unique_ptr<Scene> loaded = buildScene(
        env, sceneWith(std::string(", \"") + c.field + "\": " + c.value), "t.json", "t", 0, errors);
    EXPECT_EQ(loaded != nullptr, c.fits);
    std::string before = fieldToJson(live, f, &project).json;
    std::string error;
    EXPECT_EQ(assignField(run, live, f, c.value, &project, error), c.fits) << error;
    if (!c.fits) {
      EXPECT_EQ(fieldToJson(live, f, &project).json, before) << "a refused value writes nothing";
      ASSERT_FALSE(errors.empty());
      // A message from assignField may open with a bracketed place. It is cut before comparing, so
      // "[1]: text" becomes "text".
      std::string message = error[0] == '[' ? error.substr(error.find("]: ") + 3) : error;
      EXPECT_EQ(errors[0].message, message)
          << "one message: " << errors[0].message << " / " << error;
      continue;
    }
    ASSERT_TRUE(loaded);
    Probe& read = *loaded->roots()[0]->getComponent<Probe>();
    // The two Probes live in different scenes, so their references point at different objects.
    // Only the printed form can be compared.
    std::string written = fieldToJson(live, f, &project).json;
    EXPECT_EQ(fieldToJson(read, f, &project).json, written);
    // And back: what is printed is taken again as it stands.
    EXPECT_TRUE(assignField(run, live, f, written, &project, error)) << error;
    EXPECT_EQ(fieldToJson(live, f, &project).json, written);
  }
}

}  // namespace
}  // namespace qv::test
