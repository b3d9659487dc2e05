/*
 * Loads scenes, prefabs, assets and project files from JSON text held in memory, then checks the
 * objects built or the exact place and wording of each fault. In the fixture, share fills the
 * store with assets and prefabs, and build turns a scene text into a tree that may refer to them,
 * so share has to come first. Both append to one error list, which a test clears before it counts
 * or searches afresh. Refused content must give a null result, not a partly built one.
 */
#include <gtest/gtest.h>

#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"
#include "scene_test_types.h"

namespace qv::test {
namespace {

// Serves as the failure text of assertions, one indented error a line, so a broken test shows what
// the loader reported.
std::string errorList(const ContentErrors& errors) {
  std::string s;
  for (const ContentError& e : errors)
    s += "  " + e.text() + "\n";
  return s;
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  ProjectSettings project;
  AssetStore store;
  ContentErrors errors;

  SceneLoaderTest() {
    // Index 8 is what the name must resolve to: layer 8 on an object, bit 8 in a mask.
    project.layers[8] = "玩家";
    // Appended, so the default tags stay valid beside it.
    project.tags.push_back("道具");
  }

  // Takes the asset file as one text and each prefab as a name and a text. The name becomes both
  // the file name, which errors quote, and the name by which scenes ask for the prefab.
  bool share(const std::string& assets, std::vector<std::pair<std::string, std::string>> prefabs) {
    std::vector<ContentFile> a{{"assets/test.json", "test", assets}};
    std::vector<ContentFile> p;
    for (auto& [name, text] : prefabs)
      p.push_back({"prefabs/" + name + ".json", name, text});
    return loadSharedContent(sceneTestRegistry(), project, a, p, store, errors);
  }

  // The name "t" must match the text's own "scene" member, and 4 is the build index the finished
  // scene reports. Returns null when the text is refused.
  std::unique_ptr<Scene> build(const std::string& text) {
    LoadEnvironment env{sceneTestRegistry(), project, store};
    return buildScene(env, text, "scenes/t.json", "t", 4, errors);
  }

  // One object a line from line 4 on, so each fault names its own line.
  static std::string scene(std::initializer_list<std::string> objects) {
    std::string s = "{\n  \"scene\": \"t\",\n  \"objects\": [\n";
    std::size_t i = 0;
    // The counter is raised before the comparison, so the last object gets no comma: with two
    // objects, 1 < 2 writes one and 2 < 2 does not.
    for (const std::string& o : objects)
      s += "    " + o + (++i < objects.size() ? ",\n" : "\n");
    return s + "  ]\n}\n";
  }

  // Finds an object by its path. The first segment picks a root and the rest goes to
  // Transform::find; without a slash the root itself is the answer. Gives null when nothing
  // matches, and most callers dereference the result directly.
  static GameObject* at(Scene& s, std::string_view path) {
    std::size_t slash = path.find('/');
    for (const auto& r : s.roots()) {
      if (r->name() != path.substr(0, slash))
        continue;
      if (slash == std::string_view::npos)
        return r.get();
      if (Transform* t = r->transform().find(path.substr(slash + 1)))
        return &t->gameObject();
    }
    return nullptr;
  }
};

TEST_F(SceneLoaderTest, ReadsEveryFieldByItsRegisteredTypeAndResolvesReferences) {
  ASSERT_TRUE(share(R"({"assets": [
      {"type": "TestClip", "name": "step", "length": 1.5},
      {"type": "TestFlags", "name": "新游戏全局判定", "value": 0, "spawn": {"prefab": "door"}}]})",
                    {{"door", R"({"children": [{"name": "knob"}]})"}}))
      << errorList(errors);
  // Object a stands before b yet refers to b and b/c, so references can be bound only once the
  // whole tree exists. The layer is given by name on a and by number on b.
  auto s = build(scene({
      R"({"name": "a", "tag": "道具", "layer": "玩家", "active": false, "position": [1, 2, 3],
          "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [{"type": "Probe",
          "count": 3, "speed": 0.5, "flag": true, "label": "嗨", "v2": [1, 2], "v3": [4, 5, 6],
          "color": [1, 0, 0], "mask": ["Default", "玩家"], "target": "b/c", "place": "b",
          "peer": "b/c", "clip": "step", "flags": "新游戏全局判定", "list": ["b", "b/c", null],
          "numbers": [7, 8]}]})",
      R"({"name": "b", "layer": 9, "children": [{"name": "c", "components": [{"type": "Probe",
          "enabled": false, "target": {"prefab": "door"}}]}]})",
  }));
  ASSERT_TRUE(s) << errorList(errors);
  EXPECT_EQ(s->buildIndex(), 4);
  GameObject& a = *at(*s, "a");
  GameObject& b = *at(*s, "b");
  GameObject& c = *at(*s, "b/c");
  auto& p = *a.getComponent<Probe>();
  EXPECT_EQ(a.tag(), "道具");
  EXPECT_EQ(a.layer(), 8);
  EXPECT_EQ(b.layer(), 9);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(a.transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(a.transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(a.transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(p.count, 3);
  EXPECT_FLOAT_EQ(p.speed, 0.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "嗨");
  EXPECT_EQ(p.v2.y, 2);
  EXPECT_EQ(p.v3, (Vec3{4, 5, 6}));
  // The file gives three components; the missing alpha becomes 1.
  EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
  // "Default" is bit 0 and the project's layer 8 is bit 8, together 257.
  EXPECT_EQ(p.mask.bits, (1u << 0) | (1u << 8));
  EXPECT_EQ(p.target.get(), &c);
  EXPECT_EQ(p.place.get(), &b.transform());
  // The path names an object, but the field holds the Probe found on that object.
  EXPECT_EQ(p.peer.get(), c.getComponent<Probe>());
  ASSERT_TRUE(p.clip);
  EXPECT_FLOAT_EQ(p.clip->length, 1.5f);
  ASSERT_TRUE(p.flags);
  EXPECT_EQ(p.flags->value, 0);
  // A prefab reference points at the stored template itself, not at a copy made for the scene.
  EXPECT_EQ(p.flags->spawn.get(), store.prefab("door"));
  EXPECT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[1].get(), &c);
  // A null entry keeps its slot, so the later indexes of a list do not shift.
  EXPECT_FALSE(p.list[2]);
  EXPECT_EQ(p.numbers, (std::vector<int>{7, 8}));
  EXPECT_FALSE(c.getComponent<Probe>()->enabled());
  EXPECT_EQ(c.getComponent<Probe>()->target.get(), store.prefab("door"));
  // Assets are shared: the scene holds the run's one instance.
  EXPECT_EQ(p.flags.get(), store.find<TestFlags>("新游戏全局判定"));
}

TEST_F(SceneLoaderTest, PrefabInstancesCopyTheTemplateAndTakeOverrides) {
  // The template's target path starts with the template's own name. Every instance must turn it
  // into a reference inside its own copy, whatever the instance is called.
  ASSERT_TRUE(share(R"({"assets": []})", {{"lamp", R"({"position": [0, 1, 0], "components": [
                        {"type": "Probe", "count": 1, "label": "base", "target": "lamp/bulb"}],
                        "children": [{"name": "bulb",
                        "components": [{"type": "Marker", "note": "glass"}]}]})"}}))
      << errorList(errors);
  // Three roots: an instance with overrides and an extra child, a bare instance, and an ordinary
  // object pointing into both. An override without a path applies to the instance's root, and one
  // with a path to the object below it.
  auto s = build(scene({
      R"({"prefab": "lamp", "name": "lamp1", "position": [5, 0, 0],
          "components": [{"type": "Probe", "count": 9}, {"type": "Marker", "note": "added"},
                         {"type": "Marker", "path": "bulb", "note": "red"},
                         {"type": "Probe", "path": "bulb", "target": "lamp1"}],
          "children": [{"name": "shade"}]})",
      R"({"prefab": "lamp"})",
      R"({"name": "user", "components": [{"type": "Probe", "target": "lamp1/bulb",
          "peer": "lamp"}]})",
  }));
  ASSERT_TRUE(s) << errorList(errors);
  GameObject& lamp1 = *at(*s, "lamp1");
  auto& p1 = *lamp1.getComponent<Probe>();
  EXPECT_EQ(p1.count, 9);
  // Only count was overridden; a field the override leaves out keeps the template's value.
  EXPECT_EQ(p1.label, "base");
  // The template says lamp/bulb, but this copy is named lamp1, so the reference must have moved
  // along with the copy.
  EXPECT_EQ(p1.target.get(), at(*s, "lamp1/bulb"));
  EXPECT_EQ(lamp1.getComponent<Marker>()->note, "added");
  EXPECT_EQ(lamp1.transform().localPosition(), (Vec3{5, 0, 0}));
  ASSERT_EQ(lamp1.transform().childCount(), 2u);
  // The prefab's own children come first and those added by the scene follow, so bulb is child 0
  // and shade child 1.
  EXPECT_EQ(lamp1.transform().child(1)->gameObject().name(), "shade");
  // Overrides below the root change the copy's own components or add one.
  GameObject& bulb1 = *at(*s, "lamp1/bulb");
  // The Marker was changed in place and the Probe, which the prefab's bulb lacks, was added. A
  // count of 3 would mean that the override made a second Marker.
  ASSERT_EQ(bulb1.components().size(), 2u);
  EXPECT_EQ(bulb1.getComponent<Marker>()->note, "red");
  EXPECT_EQ(bulb1.getComponent<Probe>()->target.get(), &lamp1);
  // The other instance still has the template's note, so an override reaches one copy only.
  EXPECT_EQ(at(*s, "lamp/bulb")->getComponent<Marker>()->note, "glass");

  // The second instance gives no name and takes the prefab's, which is how the path "lamp" finds
  // it.
  GameObject& lamp = *at(*s, "lamp");
  EXPECT_EQ(lamp.transform().localPosition(), (Vec3{0, 1, 0}));
  EXPECT_EQ(lamp.getComponent<Probe>()->target.get(), at(*s, "lamp/bulb"));
  EXPECT_EQ(at(*s, "user")->getComponent<Probe>()->peer.get(), lamp.getComponent<Probe>());

  // The template must come through unchanged: it belongs to no scene, its count is still 1, its
  // reference still points at its own child, and the Marker added to lamp1 is absent.
  const GameObject& tmpl = *store.prefab("lamp");
  EXPECT_EQ(tmpl.scene(), nullptr);
  EXPECT_EQ(tmpl.getComponent<Probe>()->count, 1);
  EXPECT_EQ(tmpl.getComponent<Probe>()->target.get(), &tmpl.transform().child(0)->gameObject());
  EXPECT_EQ(tmpl.getComponent<Marker>(), nullptr);
}

// One faulty scene text and the error it must cause. Line, path and field have to match exactly,
// while says need only occur somewhere in the message; what labels the case in the test output.
struct FaultCase {
  const char* what;
  std::string text;
  int line;
  const char* path;
  const char* field;
  const char* says;
};

TEST_F(SceneLoaderTest, EveryFaultNamesItsPlaceAndRefusesTheSceneWhole) {
  ASSERT_TRUE(share(R"({"assets": [{"type": "TestClip", "name": "step"}]})",
                    {{"door", R"({"children": [{"name": "leaf"}]})"}}))
      << errorList(errors);
  const std::string ok = R"({"name": "b", "components": [{"type": "Marker"}]})";
  const FaultCase cases[] = {
      {"malformed JSON", "{\n  \"scene\": \"t\",\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}",
       4, "", "", "syntax error"},
      {"duplicate key", scene({ok, R"({"name": "a", "name": "c"})"}), 5, "", "", "twice"},
      {"unknown type", scene({ok, R"({"name": "a", "components": [{"type": "Nope"}]})"}), 5, "a",
       "type", "unknown component type"},
      {"asset type as component", scene({R"({"name": "a", "components": [{"type": "TestClip"}]})"}),
       4, "a", "type", "asset type"},
      {"unknown field",
       scene({ok, R"({"name": "a", "components": [{"type": "Probe", "cout": 1}]})"}), 5, "a",
       "Probe.cout", "unknown field"},
      {"string for int",
       scene({R"({"name": "a", "components": [{"type": "Probe", "count": "3"}]})"}), 4, "a",
       "Probe.count", "expected int, found a string"},
      {"fraction for int",
       scene({R"({"name": "a", "components": [{"type": "Probe", "count": 1.5}]})"}), 4, "a",
       "Probe.count", "expected int"},
      {"bad list element",
       scene({ok, R"({"name": "a", "components": [{"type": "Probe", "numbers": [1, "x"]}]})"}), 5,
       "a", "Probe.numbers[1]", "expected int"},
      {"short vector", scene({R"({"name": "a", "position": [1, 2]})"}), 4, "a", "position",
       "[x, y, z]"},
      {"dangling path",
       scene({ok, R"({"name": "a", "components": [{"type": "Probe", "target": "b/nowhere"}]})"}), 5,
       "a", "Probe.target", "no object at the path \"b/nowhere\""},
      {"path without the component",
       scene({ok, R"({"name": "a", "components": [{"type": "Probe", "peer": "b"}]})"}), 5, "a",
       "Probe.peer", "has no Probe"},
      {"missing asset",
       scene({R"({"name": "a", "components": [{"type": "Probe", "clip": "nope"}]})"}), 4, "a",
       "Probe.clip", "no TestClip asset named \"nope\""},
      {"asset of another type",
       scene({R"({"name": "a", "components": [{"type": "Probe", "flags": "step"}]})"}), 4, "a",
       "Probe.flags", "no TestFlags asset"},
      {"duplicate path", scene({ok, R"({"name": "b"})"}), 5, "b", "name", "duplicate path"},
      {"duplicate child path",
       scene({R"({"name": "p", "children": [{"name": "k"}, {"name": "k"}]})"}), 4, "p/k", "name",
       "duplicate path"},
      {"unknown tag", scene({R"({"name": "a", "tag": "Enemy"})"}), 4, "a", "tag", "not a tag"},
      {"unknown layer", scene({R"({"name": "a", "layer": "Sky"})"}), 4, "a", "layer",
       "not a layer"},
      {"unknown mask layer",
       scene({R"({"name": "a", "components": [{"type": "Probe", "mask": ["Default", "Sky"]}]})"}),
       4, "a", "Probe.mask", "\"Sky\" is not a layer"},
      {"mask as a number, not its layers",
       scene({R"({"name": "a", "components": [{"type": "Probe", "mask": 5}]})"}), 4, "a",
       "Probe.mask", "expected a list of layer names, found an integer"},
      {"mask layer past 31",
       scene({R"({"name": "a", "components": [{"type": "Probe", "mask": [32]}]})"}), 4, "a",
       "Probe.mask", "expected a layer name"},
      {"second override of one component",
       scene({R"({"prefab": "door", "name": "x", "components": [{"type": "Marker", "note": "1"},
              {"type": "Marker", "note": "2"}]})"}),
       5, "x", "Marker", "a second override of Marker"},
      {"unknown prefab instance", scene({ok, R"({"name": "x", "prefab": "nope"})"}), 5, "x",
       "prefab", "no prefab \"nope\""},
      {"override below a missing path",
       scene({R"({"prefab": "door", "name": "x", "components": [{"type": "Marker",
              "path": "nope"}]})"}),
       5, "x", "path", "the prefab has no object at \"nope\""},
      {"child named like the prefab's own",
       scene({R"({"prefab": "door", "name": "x", "children": [{"name": "leaf"}]})"}), 4, "x/leaf",
       "name", "duplicate path"},
      {"unknown prefab reference",
       scene({R"({"name": "a", "components": [{"type": "Probe", "target": {"prefab": "nope"}}]})"}),
       4, "a", "Probe.target", "no prefab"},
      {"unknown object key", scene({R"({"name": "a", "colour": [1, 0, 0]})"}), 4, "a", "colour",
       "unknown object key"},
      {"scene named otherwise", "{\"scene\": \"other\", \"objects\": []}", 1, "", "scene",
       "the build list \"t\""},
      {"nested too deep", std::string(300, '[') + std::string(300, ']'), 1, "", "",
       "nested deeper"},
      {"settings not an object", "{\"scene\": \"t\",\n \"settings\": [1]}", 2, "", "settings",
       "expected an object"},
      {"fog as a number", "{\"scene\": \"t\",\n \"settings\": {\"fog\": 0.5}}", 2, "",
       "settings.fog", "expected true or false"},
      {"short colour", "{\"scene\": \"t\", \"settings\": {\n\"ambientColor\": [1, 1]}}", 2, "",
       "settings.ambientColor", "[r, g, b]"},
      {"fog end as text", "{\"scene\": \"t\", \"settings\": {\"fogEnd\": \"far\"}}", 1, "",
       "settings.fogEnd", "expected a number"},
      {"unknown setting", "{\"scene\": \"t\", \"settings\": {\"fogg\": true}}", 1, "",
       "settings.fogg", "unknown setting"},
      {"1e300 fog end", "{\"scene\": \"t\", \"settings\": {\"fogEnd\": 1e300}}", 1, "",
       "settings.fogEnd", "expected a number"},
      {"1e300 in the fog colour", "{\"scene\": \"t\", \"settings\": {\"fogColor\": [1e300, 0, 0]}}",
       1, "", "settings.fogColor", "[r, g, b]"},
      // Finite as a double, infinite as the float it becomes.
      {"1e300 position", scene({R"({"name": "a", "position": [0, 1e300, 0]})"}), 4, "a", "position",
       "expected [x, y, z]"},
      {"1e300 in a colour",
       scene({R"({"name": "a", "components": [{"type": "Probe", "color": [1, 1, -1e300]}]})"}), 4,
       "a", "Probe.color", "expected [r, g, b]"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, an error left by an earlier case could satisfy a later one.
    errors.clear();
    EXPECT_EQ(build(c.text), nullptr);
    bool found = false;
    for (const ContentError& e : errors) {
      // One error has to match in every part at once. Further errors are tolerated, since one
      // fault may cause more than one report.
      found = found || (e.file == "scenes/t.json" && e.path == c.path && e.field == c.field &&
                        e.line == c.line && e.message.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << "got:\n" << errorList(errors);
  }
}

// Two overrides of one component, each a list of paths, once resized the list
// under paths still waiting for the tree, and binding them wrote freed memory.
TEST_F(SceneLoaderTest, TwoOverridesOfOneListAreRefusedNotBoundIntoFreedSlots) {
  ASSERT_TRUE(share(R"({"assets": []})", {{"p", R"({"components": [{"type": "Probe"}],
                        "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})"}}))
      << errorList(errors);
  std::string nine;
  // Cycles through the three children: index 0 is x/a, 4 is x/b (4 % 3 = 1) and 8 is x/c (8 % 3 =
  // 2), as the last checks expect.
  for (int i = 0; i < 9; ++i)
    nine += std::string(i ? ", " : "") + "\"x/" + "abc"[i % 3] + "\"";
  EXPECT_EQ(build(scene({R"({"prefab": "p", "name": "x", "components": [
                             {"type": "Probe", "list": ["x/a"]},
                             {"type": "Probe", "list": [)" +
                         nine + "]}]}"})),
            nullptr);
  // Exactly one error: the refused override must not cause further complaints about its paths.
  ASSERT_EQ(errors.size(), 1u) << errorList(errors);
  EXPECT_EQ(errors[0].file, "scenes/t.json");
  EXPECT_EQ(errors[0].line, 6);
  EXPECT_EQ(errors[0].field, "Probe");
  EXPECT_NE(errors[0].message.find("a second override of Probe"), std::string::npos);

  // One override of the nine paths binds each to its object.
  errors.clear();
  auto s = build(scene({R"({"prefab": "p", "name": "x", "components": [{"type": "Probe",
                            "list": [)" +
                        nine + "]}]}"}));
  ASSERT_TRUE(s) << errorList(errors);
  const Probe& probe = *at(*s, "x")->getComponent<Probe>();
  // The size is asserted first because the next lines index up to 8.
  ASSERT_EQ(probe.list.size(), 9u);
  EXPECT_EQ(probe.list[4].get(), at(*s, "x/b"));
  EXPECT_EQ(probe.list[8].get(), at(*s, "x/c"));
}

// F5 reads every prefab again. A replaced version is freed once nothing
// outside it refers to it: its own references into itself do not count.
TEST_F(SceneLoaderTest, PrefabsReadAgainAndAgainKeepOnlyTheVersionsStillHeld) {
  // The lamp refers to its own bulb and, in a list, to itself. If such inner references counted as
  // holders, no replaced lamp would ever be freed.
  std::vector<std::pair<std::string, std::string>> prefabs{
      {"lamp", R"({"components": [{"type": "Probe", "target": "lamp/bulb", "list": ["lamp"]}],
                   "children": [{"name": "bulb"}]})"},
      {"door", "{}"}};
  // This first load also creates an asset that points at the first door.
  ASSERT_TRUE(share(
      R"({"assets": [{"type": "TestFlags", "name": "f", "spawn": {"prefab": "door"}}]})", prefabs))
      << errorList(errors);
  std::vector<ContentFile> files;
  for (auto& [name, text] : prefabs)
    files.push_back({"prefabs/" + name + ".json", name, text});
  // Passes no assets, so the asset from the first load stays and goes on holding the first door.
  auto reload = [&] {
    ASSERT_TRUE(loadSharedContent(sceneTestRegistry(), project, {}, files, store, errors))
        << errorList(errors);
  };
  for (int i = 0; i < 50; ++i)
    reload();
  // The two of today and the first door, which the asset still spawns.
  EXPECT_EQ(store.prefabsHeld(), 3u);

  // A reference to one component is enough to keep the whole prefab version it belongs to.
  Ref<Probe> held = store.prefab("lamp")->getComponent<Probe>();
  reload();
  // The first reload replaces the held lamp, the second a lamp nobody holds. Only the held one may
  // stay, which makes 4: today's lamp and door, the first door and the held lamp.
  reload();
  EXPECT_EQ(store.prefabsHeld(), 4u);
  ASSERT_TRUE(held) << "a version someone holds stays";
  held = nullptr;
  // The count is taken after another load, because loading is what gives the store the occasion to
  // drop a version that has just been let go.
  reload();
  EXPECT_EQ(store.prefabsHeld(), 3u);
}

TEST_F(SceneLoaderTest, SceneSettingsAreReadWithTheScene) {
  ASSERT_TRUE(share(R"({"assets": []})", {}));
  std::unique_ptr<Scene> s = build(
      R"({"scene": "t", "settings": {"ambientColor": [0.1, 0.2, 0.3], "fog": true,
          "fogColor": [1, 0, 0, 0.5], "fogStart": 2, "fogEnd": 9, "fogDensity": 0.25}})");
  ASSERT_NE(s, nullptr) << errorList(errors);
  const RenderSettings& r = s->renderSettings;
  // 0.2 has no exact binary form and needs the tolerant comparison. The values compared with
  // EXPECT_EQ, such as 0.5, 2 and 0.25, are exact as floats.
  EXPECT_FLOAT_EQ(r.ambient.g, 0.2f);
  EXPECT_EQ(r.ambient.a, 1.0f) << "three components: opaque";
  EXPECT_TRUE(r.fog);
  // A fourth component, when given, is used as the alpha.
  EXPECT_EQ(r.fogColor.a, 0.5f);
  EXPECT_EQ(r.fogStart, 2.0f);
  EXPECT_EQ(r.fogEnd, 9.0f);
  EXPECT_EQ(r.fogDensity, 0.25f);
}

TEST_F(SceneLoaderTest, ReportsEveryFaultOfAFileNotJustTheFirst) {
  ASSERT_TRUE(share(R"({"assets": []})", {}));
  EXPECT_EQ(build(scene({R"({"name": "a", "tag": "Enemy", "components": [{"type": "Nope"}]})",
                         R"({"name": "b", "components": [{"type": "Probe", "count": true,
                             "target": "zzz"}]})"})),
            nullptr);
  // The four are the unknown tag, the unknown component type, true for an int, and the dangling
  // path. The last shows that references are still looked up after other faults have already
  // doomed the scene.
  EXPECT_EQ(errors.size(), 4u) << errorList(errors);
}

TEST_F(SceneLoaderTest, SharedContentFaultsNameTheirFiles) {
  // The result is not asserted, because faults are expected here. What matters is which file each
  // one names, and that the valid prefab is kept.
  share(R"({"assets": [
      {"type": "TestClip", "name": "a"},
      {"type": "TestClip", "name": "a"},
      {"type": "Probe", "name": "p"},
      {"type": "TestFlags", "name": "f", "spawn": "some/path"}]})",
        {{"loop1", R"({"children": [{"prefab": "loop2"}]})"},
         {"loop2", R"({"children": [{"prefab": "loop1"}]})"},
         {"fine", R"({"components": [{"type": "Marker"}]})"}});
  auto has = [&](std::string_view file, std::string_view fragment) {
    for (const ContentError& e : errors) {
      // Searches the full text and not just the message, since one fragment below includes the
      // asset's name and its field.
      if (e.file == file && e.text().find(fragment) != std::string::npos)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(has("assets/test.json", "duplicate asset")) << errorList(errors);
  EXPECT_TRUE(has("assets/test.json", "\"Probe\" is not an asset type"));
  EXPECT_TRUE(has("assets/test.json", "f: TestFlags.spawn: an asset cannot refer"));
  // Following loop1 into loop2 meets loop1 again, so the error falls on loop2, whose reference
  // closes the circle.
  EXPECT_TRUE(has("prefabs/loop2.json", "contains itself"));
  EXPECT_EQ(store.prefab("loop1"), nullptr);
  EXPECT_EQ(store.prefab("loop2"), nullptr);
  // A faulty neighbour does not cost a valid prefab its place in the store.
  EXPECT_NE(store.prefab("fine"), nullptr);
}

// Chains and fans of prefabs are refused with their file named, before they
// exhaust the stack (a chain recursed once per link) or the memory (copies
// grow with the product of the fan-outs).
TEST_F(SceneLoaderTest, PrefabNestingDepthAndObjectCountAreBounded) {
  std::vector<std::pair<std::string, std::string>> chain;
  // Each prefab holds the next one as a child, up to c1999, which is empty and ends the chain.
  for (int i = 0; i < 2000; ++i)
    chain.push_back({"c" + std::to_string(i), i + 1 < 2000 ? R"({"children": [{"prefab": "c)" +
                                                                 std::to_string(i + 1) + "\"}]}"
                                                           : std::string("{}")});
  // Each tower is 60 objects tall: two stacked fit, three do not.
  auto tower = [](const std::string& top) {
    std::string s = top.empty() ? std::string("{}") : R"({"prefab": ")" + top + "\"}";
    for (int level = 0; level < 59; ++level)
      s = R"({"children": [)" + s + "]}";
    return s;
  };
  chain.push_back({"t2", tower("")});
  chain.push_back({"t1", tower("t2")});
  chain.push_back({"t0", tower("t1")});
  // 64 copies of 64 copies of 64: far more objects than a scene may hold.
  auto fan = [](const std::string& of) {
    std::string s = R"({"children": [)";
    // The children need distinct names, or they would be refused as duplicate paths before the
    // object count mattered.
    for (int i = 0; i < 64; ++i)
      s += std::string(i ? ", " : "") + R"({"name": "n)" + std::to_string(i) + R"(", "prefab": ")" +
           of + "\"}";
    return s + "]}";
  };
  chain.push_back({"f3", "{}"});
  chain.push_back({"f2", fan("f3")});
  chain.push_back({"f1", fan("f2")});
  chain.push_back({"f0", fan("f1")});
  EXPECT_FALSE(share(R"({"assets": []})", chain));

  auto has = [&](std::string_view file, std::string_view fragment) {
    for (const ContentError& e : errors) {
      if (e.file == file && e.message.find(fragment) != std::string::npos)
        return true;
    }
    return false;
  };
  // Starting at c0, c15 is the sixteenth level, so its reference to c16 is the one that goes too
  // deep.
  EXPECT_TRUE(has("prefabs/c15.json", "prefabs nest deeper than 16 levels")) << errorList(errors);
  EXPECT_EQ(store.prefab("c0"), nullptr);
  EXPECT_NE(store.prefab("c1999"), nullptr) << "the end of the chain is fine on its own";
  EXPECT_NE(store.prefab("t1"), nullptr);
  EXPECT_TRUE(has("prefabs/t0.json", "objects nest deeper than 128 levels"));
  EXPECT_EQ(store.prefab("t0"), nullptr);
  // The limits apply to each prefab separately: f1 is kept although f0, which is built from it, is
  // refused.
  EXPECT_NE(store.prefab("f1"), nullptr);
  EXPECT_TRUE(has("prefabs/f0.json", "more than 262144 objects in one file"));
  EXPECT_EQ(store.prefab("f0"), nullptr);
}

TEST(ProjectFilesTest, RefuseWhatWouldBreakQueriesOrLeaveTheContentFolder) {
  ContentErrors errors;
  ProjectSettings project;
  // The list puts "B" at index 2, where the built-in IgnoreRaycast layer belongs. The lookup
  // afterwards shows that the refused list left the settings as they were.
  EXPECT_FALSE(parseProjectSettings(R"({"layers": ["Default", "A", "B"]})", "project.json", project,
                                    errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("IgnoreRaycast"), std::string::npos);
  EXPECT_EQ(project.layerIndex("IgnoreRaycast"), 2);

  errors.clear();
  // Parses into the same settings object, which the refusal above must have left usable.
  EXPECT_TRUE(parseProjectSettings(R"({"fixedTimestep": 0.01, "queriesHitTriggers": true,
      "tags": ["Untagged", "MainCamera", "玩家"]})",
                                   "project.json", project, errors));
  EXPECT_FLOAT_EQ(project.fixedDeltaTime, 0.01f);
  EXPECT_TRUE(project.queriesHitTriggers);
  EXPECT_TRUE(project.hasTag("玩家"));

  // Numbers a frame or a bake would choke on.
  const char* refused[] = {
      R"({"fixedTimestep": 1e-30})",
      R"({"fixedTimestep": 0})",
      R"({"fixedTimestep": 5})",
      R"({"gravity": [0, -1e300, 0]})",
      R"({"navAgent": {"radius": 1e300}})",
      R"({"navAgent": {"radius": 1e30}})",
      R"({"navAgent": {"radius": 1e4}})",
      R"({"navAgent": {"radius": 0}})",
      R"({"navAgent": {"radius": -1}})",
      R"({"navAgent": {"height": 1e6}})",
      R"({"navAgent": {"maxSlope": 120}})",
      R"({"navAgent": {"height": 1, "stepHeight": 2}})",
      R"({"navAgent": {"crowdCapacity": 0}})",
      R"({"navAgent": {"crowdCapacity": 1e9}})",
      R"({"navAgent": {"crowdCapacity": 12.5}})",
      R"({"navAgent": {"nearRadius": -1}})",
      R"({"navAgent": {"farInterval": 0}})",
      R"({"navAgent": {"farInterval": 2.5}})",
      R"({"navAgent": {"farInterval": 61}})",
  };
  // Each text holds one bad value and must give exactly one error. The settings are new for every
  // text, so the values checked afterwards are the defaults, and a refused file must not have
  // changed any of them.
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    errors.clear();
    ProjectSettings kept;
    EXPECT_FALSE(parseProjectSettings(text, "project.json", kept, errors));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(kept.fixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(kept.navAgent.radius, 0.5f);
    EXPECT_EQ(kept.navAgent.crowdCapacity, 128);
    EXPECT_FLOAT_EQ(kept.navAgent.nearRadius, 40);
    EXPECT_EQ(kept.navAgent.farInterval, 4);
  }
  errors.clear();
  ProjectSettings crowd;
  // The accepted counterpart, with an interval of 1, while 0, 2.5 and 61 were refused above.
  EXPECT_TRUE(parseProjectSettings(
      R"({"navAgent": {"radius": 0.3, "crowdCapacity": 512, "nearRadius": 25, "farInterval": 1}})",
      "project.json", crowd, errors));
  EXPECT_EQ(crowd.navAgent.crowdCapacity, 512);
  EXPECT_FLOAT_EQ(crowd.navAgent.nearRadius, 25);
  EXPECT_EQ(crowd.navAgent.farInterval, 1);
  EXPECT_FLOAT_EQ(crowd.navAgent.radius, 0.3f);
  ProjectSettings named;
  parseProjectSettings("{\n\"navAgent\": {\"radius\": 1e4}}", "project.json", named, errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().text(),
            "project.json:2: navAgent.radius: 10000 m is outside 0.05 to 5 m");

  BuildList list;
  errors.clear();
  // Three faults: two names containing slashes and the second "a". The first "a" is valid, so a
  // scene entry has to be a plain, unique name and not a path.
  EXPECT_FALSE(parseBuildList(R"({"scenes": ["a", "../../etc/passwd", "b/c", "a"]})", "build.json",
                              list, errors));
  EXPECT_EQ(errors.size(), 3u);
  errors.clear();
  // An empty list is refused as well, with a single error.
  EXPECT_FALSE(parseBuildList(R"({"scenes": []})", "build.json", list, errors));
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
  ASSERT_TRUE(parseBuildList(R"({"scenes": ["标题", "加载"]})", "build.json", list, errors));
  // The index is the position in the list, counted from 0, and an unlisted name gives -1.
  EXPECT_EQ(list.indexOf("加载"), 1);
  EXPECT_EQ(list.indexOf("主线1"), -1);
}

}  // namespace
}  // namespace qv::test
