/*
 * Checks skinned models from the glTF bytes to the posed vertex, using a small two-joint arm built
 * in memory and altered where a test needs a bad file. The lower-level tests parse the arm, bind a
 * ClipPlayer to its skeleton and clips, then play, advance and evaluate to get joint matrices,
 * which are applied to vertices on the CPU and compared with hand-worked positions. The later
 * tests set up a Run with an Animator beside a SkinnedMeshRenderer and step it at 60 frames a
 * second to see states and clips keep time together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gltf_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/register_types.h"
#include "platform/core/run.h"
#include "platform/render/register_types.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/skinned_model.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// Parses the fixture from memory. A failure is recorded without stopping the test, and the data is
// returned as it stands, so the first test asserts the sizes before indexing.
ModelData read(GltfFixture f) {
  ModelData data;
  std::string error;
  std::vector<std::uint8_t> bytes = f.glb();
  // Stands in for reading files beside the model; it refuses each request, so the fixture has to
  // carry its own buffers.
  auto none = [](const std::string&, std::vector<std::uint8_t>&, std::string& why) {
    why = "no files beside it";
    return false;
  };
  EXPECT_TRUE(readGltfModel(bytes, none, data, error)) << error;
  return data;
}

// What the vertex stage does with one vertex.
Vec3 skinned(const SkinnedVertex& v, const std::vector<Affine>& skin) {
  // Sums the four joint transforms of the position, each scaled by its weight. The weights are
  // used as they are, without normalising, and each joint index must lie within skin, even where
  // its weight is 0.
  Vec3 sum;
  for (int k = 0; k < 4; ++k)
    sum = sum + skin[v.joints[k]].transformPoint(v.position) * v.weights[k];
  return sum;
}

// Compares axis by axis with an absolute tolerance, which suits the arm's coordinates of a few
// units at most.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Bytes as content/<file> of a content folder.
void writeContent(const std::filesystem::path& content, const std::string& file,
                  const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories((content / file).parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read straight after. Opening it also truncates, which lets one path be rewritten for
  // several cases.
  std::ofstream(content / file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The two-joint arm read as a model, as content loading reads it.
void loadArm(SkinnedModel& model) {
  // The folder object lasts until this function returns, so the model must have read what it needs
  // by then.
  const testfs::TempFolder content{"arm"};
  writeContent(content.path(), "models/arm.glb", GltfFixture::arm().glb());
  model.file = "models/arm.glb";
  std::string error;
  // An ASSERT returns from this function alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_TRUE(model.load(content.path(), error)) << error;
}

// The pose puts the vertices where the joints take them, in the engine's
// axes: glTF's x is mirrored, so a turn about z toward -x goes to +x.
TEST(SkinnedModel, AVertexLandsWhereTheClipPutsItAtAKnownTime) {
  ModelData data = read(GltfFixture::arm());
  ASSERT_EQ(data.skeleton.size(), 2u);
  ASSERT_EQ(data.vertices.size(), 5u);
  // The fixture's x of 0.5 arrives as -0.5 because of the mirrored axis.
  expectNear(data.vertices[2].position, {-0.5f, 2, 0});
  int bend = data.clipIndex("bend"), lift = data.clipIndex("lift");
  ASSERT_GE(bend, 0);
  ASSERT_GE(lift, 0);
  EXPECT_FLOAT_EQ(data.clips[std::size_t(bend)].duration, 1);

  ClipPlayer player;
  player.bind(data.skeleton, data.clips);
  // One matrix per joint; evaluate() fills this for the two-joint skeleton.
  std::vector<Affine> skin(2);
  player.play(bend, false, 0);
  player.evaluate(skin);
  expectNear(skinned(data.vertices[2], skin), {-0.5f, 2, 0});  // the rest pose at 0
  player.advance(0.5f);
  player.evaluate(skin);
  // (0, 1) above the elbow, turned 45 degrees: slerp, not a straight line.
  float h = std::sqrt(0.5f);
  // Vertex 4 rests at (0, 2) with half its weight on each joint. The elbow at (0, 1) takes it to
  // (h, 1 + h), the other joint leaves it at (0, 2), and the mean is (0.5h, 1.5 + 0.5h), about
  // (0.354, 1.854).
  expectNear(skinned(data.vertices[4], skin), {0.5f * h, 2 - 0.5f + 0.5f * h, 0});
  player.advance(0.5f);
  player.evaluate(skin);
  // From the elbow this vertex is at (-0.5, 1); a quarter turn toward +x makes that (1, 0.5), and
  // adding the elbow's height of 1 gives (1, 1.5).
  expectNear(skinned(data.vertices[2], skin), {1, 1.5f, 0});
  expectNear(skinned(data.vertices[4], skin), {0.5f, 1.5f, 0});  // half on each joint
  player.advance(5);                                             // a one-shot holds its last pose
  player.evaluate(skin);
  expectNear(skinned(data.vertices[2], skin), {1, 1.5f, 0});

  // A step key holds until the next one.
  player.play(lift, false, 0);
  // The samples at 0.49 s and 0.51 s straddle a key. A whole unit of height between them rules out
  // interpolation, which would barely move the vertex in 0.02 s.
  player.advance(0.49f);
  player.evaluate(skin);
  expectNear(skinned(data.vertices[0], skin), {0.5f, 1, 0});
  player.advance(0.02f);
  player.evaluate(skin);
  expectNear(skinned(data.vertices[0], skin), {0.5f, 2, 0});
}

// The bounds are checked from one side: they may be looser than the motion but not tighter, apart
// from a 1e-4 rounding allowance.
TEST(SkinnedModel, ClipBoundsHoldEveryPoseOfTheClip) {
  ModelData data = read(GltfFixture::arm());
  const AnimationClip& bend = data.clips[std::size_t(data.clipIndex("bend"))];
  // The arm sweeps from x in [-0.5, 0.5], y up to 2, to x up to 1, y down to 0.5.
  EXPECT_LE(bend.low.x, -0.5f + 1e-4f);
  EXPECT_GE(bend.high.x, 1 - 1e-4f);
  EXPECT_LE(bend.low.y, 0.5f + 1e-4f);
  EXPECT_GE(bend.high.y, 2 - 1e-4f);
  const AnimationClip& lift = data.clips[std::size_t(data.clipIndex("lift"))];
  EXPECT_GE(lift.high.y, 3 - 1e-4f);
}

TEST(SkinnedModel, CrossfadeWeightsSumToOneAndEndOnTheNextClip) {
  ModelData data = read(GltfFixture::arm());
  ClipPlayer player;
  player.bind(data.skeleton, data.clips);
  int bend = data.clipIndex("bend"), lift = data.clipIndex("lift");
  player.play(bend, true, 0);
  EXPECT_FALSE(player.fading());
  player.advance(0.3f);
  player.play(lift, true, 0.4f);
  // The step comes at the end of each pass, so the incoming weight is read at 0, 0.25, 0.5 and
  // 0.75, and the fourth step completes the 0.4 s fade.
  for (float t : {0.0f, 0.1f, 0.2f, 0.3f}) {
    ClipPlayer::Weights w = player.weights();
    EXPECT_NEAR(w.from + w.to, 1, 1e-6f);
    EXPECT_NEAR(w.to, t / 0.4f, 1e-5f) << t;
    EXPECT_EQ(player.fadingFrom(), bend);
    player.advance(0.1f);
  }
  EXPECT_FALSE(player.fading());
  EXPECT_EQ(player.weights().to, 1);
  EXPECT_EQ(player.clip(), lift);

  // Mid-fade, the pose is the blend: a quarter of the way from bend's 90
  // degrees back to the rest, so joint 1 is turned 67.5 degrees.
  player.play(bend, false, 0);
  player.advance(1);
  // Clip -1 stands for the rest pose here, so this fades bend out over one second. The one-shot
  // bend stays at its last pose of 90 degrees meanwhile, and after 0.25 s it still has a weight of
  // 0.75.
  player.play(-1, false, 1);
  player.advance(0.25f);
  std::vector<Affine> skin(2);
  player.evaluate(skin);
  float turn = 67.5f * kDegToRad;
  Vec3 tip = skinned(data.vertices[2], skin);  // (0.5, 1) above the elbow
  // With x mirrored the vertex is at (-0.5, 1) from the elbow, and turning it by 67.5 degrees
  // toward +x gives about (0.733, 0.845). The elbow's height of 1 is added to y on the next line.
  EXPECT_NEAR(tip.x, std::sin(turn) - 0.5f * std::cos(turn), 1e-4f);
  EXPECT_NEAR(tip.y, 1 + 0.5f * std::sin(turn) + std::cos(turn), 1e-4f);

  // A new clip while fading fades from what shows most.
  player.play(lift, false, 1);
  // Bend holds 0.75 against 0.25 for the rest pose, so bend is taken as the source although the
  // rest pose was the clip last asked for.
  EXPECT_EQ(player.fadingFrom(), bend);
}

// Each bad file is refused with the file named and what is wrong.
TEST(SkinnedModel, BadFilesAreContentErrorsNamingTheFault) {
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* says;
  };
  // Turns an edit of the fixture into a byte source. The edit is captured by value because the
  // returned function runs later, in the loop, and it starts from a fresh arm so cases can't
  // affect one another.
  auto with = [](std::function<void(GltfFixture&)> change) {
    return [change] {
      GltfFixture f = GltfFixture::arm();
      change(f);
      return f.glb();
    };
  };
  const Case cases[] = {
      {"truncated",
       [] {
         std::vector<std::uint8_t> b = GltfFixture::arm().glb();
         b.resize(b.size() / 2);
         return b;
       },
       "truncated"},
      {"header only", [] { return std::vector<std::uint8_t>{'g', 'l', 'T', 'F', 2, 0}; },
       "truncated"},
      {"not glTF",
       [] {
         return std::vector<std::uint8_t>{'{', 'x'};
       },
       "not a glTF 2.0 file"},
      {"accessor past its buffer",
       with([](GltfFixture& f) { f.doc["accessors"][0]["count"] = 900; }), "truncated"},
      {"too many joints", with([](GltfFixture& f) {
         // The arm's two joints plus 63 make 65, one over the limit. The new nodes are numbered
         // from 3, after the arm's own.
         for (int i = 0; i < 63; ++i) {
           f.doc["nodes"].push_back({{"name", "extra"}});
           f.doc["skins"][0]["joints"].push_back(3 + i);
         }
         // The matrices were written for two joints; dropping them keeps a count mismatch from
         // being the fault reported.
         f.doc["skins"][0].erase("inverseBindMatrices");
       }),
       "too many joints (65 > 64)"},
      {"more than 4 weights", with([](GltfFixture& f) {
         // A second set of joints and weights would allow eight influences per vertex, while a
         // SkinnedVertex is read with four.
         auto& attributes = f.doc["meshes"][0]["primitives"][0]["attributes"];
         attributes["JOINTS_1"] = attributes["JOINTS_0"];
         attributes["WEIGHTS_1"] = attributes["WEIGHTS_0"];
       }),
       "more than 4 weights"},
      {"missing texture", with([](GltfFixture& f) {
         f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 3}};
       }),
       "missing texture"},
      {"joint outside the skin", with([](GltfFixture& f) {
         // Twenty bytes of 7 make joint indices for five vertices, four apiece, and the skin has
         // joints 0 and 1 only.
         int bad = f.accessor(f.view(std::vector<std::uint8_t>(20, 7)), 5121, 5, "VEC4");
         f.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = bad;
       }),
       "names a joint the skin lacks"},
      {"index past the vertices", with([](GltfFixture& f) {
         // The mesh has five vertices, so 0 and 1 are good indices and 9 is past the end.
         int bad = f.accessor(f.view(std::vector<std::uint16_t>{0, 1, 9}), 5123, 3, "SCALAR");
         f.doc["meshes"][0]["primitives"][0]["indices"] = bad;
       }),
       "an index past its vertices"},
      {"node tree with a loop", with([](GltfFixture& f) { f.doc["nodes"][1]["children"] = {0}; }),
       "loop"},
  };
  const testfs::TempFolder content{"bad_models"};
  const std::filesystem::path& dir = content.path();
  for (const Case& c : cases) {
    writeContent(dir, "models/bad.glb", c.bytes());
    // A new model for each case, so the null data checked at the end can't be affected by an
    // earlier one.
    SkinnedModel model;
    model.name = "坏";
    model.file = "models/bad.glb";
    ContentErrors errors;
    model.readContent({dir, "assets/models.json", 3}, errors);
    // Exactly one error is required, and fatally, since the lines below index it. Its file is the
    // asset list that refers to the model; the model's own path is looked for in the message.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].file, "assets/models.json");
    EXPECT_NE(errors[0].message.find("models/bad.glb"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos)
        << c.name << ": " << errors[0].message;
    EXPECT_EQ(model.data(), nullptr);
  }
  SkinnedModel missing;
  missing.file = "models/none.glb";
  ContentErrors errors;
  missing.readContent({dir, "assets/models.json", 3}, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("cannot read models/none.glb"), std::string::npos);
}

TEST(SkinnedModel, AClipTheControllerNamesButTheModelLacksIsFound) {
  Registry registry;
  registerAnimationTypes(registry);
  registerRenderTypes(registry);
  qv::Run run(registry, RunOptions{.echoLog = false});
  auto model = std::make_unique<SkinnedModel>();
  model->name = "arm";
  ASSERT_NO_FATAL_FAILURE(loadArm(*model));
  auto controller = std::make_unique<AnimatorController>();
  controller->name = "arm moves";
  ContentErrors errors;
  ASSERT_TRUE(controller->parse(R"({"states": [{"name": "弯", "clip": "bend", "loop": true},
                                               {"name": "跑", "clip": "run", "fade": 0.1}]})",
                                "animators/arm.json", errors));
  GameObject& o = run.createObject("arm");
  Animator& a = o.addComponent<Animator>();
  a.controller = controller.get();
  SkinnedMeshRenderer& r = o.addComponent<SkinnedMeshRenderer>();
  r.model = model.get();
  // No frame has run: the answer comes from comparing the controller's states with the model's
  // clips. Bend exists in the arm, so run alone is reported.
  std::vector<std::string> missing = r.missingClips();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0],
            "controller 'arm moves', state '跑' plays clip 'run', which models/arm.glb lacks");
}

// A one-shot clip's state holds until the clip has played, also when the
// object is switched off and on again (a scare shown twice).
TEST(SkinnedModel, AClipStatesExitTimeWaitsForTheClip) {
  Registry registry;
  registerAnimationTypes(registry);
  registerRenderTypes(registry);
  qv::Run run(registry, RunOptions{.echoLog = false});
  auto& model = static_cast<SkinnedModel&>(run.assets().add(std::make_unique<SkinnedModel>()));
  ASSERT_NO_FATAL_FAILURE(loadArm(model));
  auto& controller =
      static_cast<AnimatorController&>(run.assets().add(std::make_unique<AnimatorController>()));
  controller.definition = R"({"states": [{"name": "弯", "clip": "bend"}, {"name": "停"}],
                              "transitions": [{"from": "弯", "to": "停", "exitTime": 1}]})";
  GameObject& o = run.createObject("arm");
  // The object is off while its components are wired, so the controller and model are set before
  // it first goes live.
  o.setActive(false);
  Animator& a = o.addComponent<Animator>();
  a.controller = &controller;
  auto& r = o.addComponent<SkinnedMeshRenderer>();
  r.model = &model;
  // 30 frames reach 0.5 s of the 1 s clip and 35 more reach about 1.08 s, past the exit time. The
  // second pass ends the same way only if switching the object on returns the animator to its
  // first state and restarts the clip.
  for (int shown = 0; shown < 2; ++shown) {
    o.setActive(true);
    for (int i = 0; i < 30; ++i)
      run.frame(1.0f / 60);
    EXPECT_EQ(a.currentState(), "弯") << shown;
    EXPECT_EQ(r.player().clip(), model.data()->clipIndex("bend"));
    for (int i = 0; i < 35; ++i)
      run.frame(1.0f / 60);
    EXPECT_EQ(a.currentState(), "停") << shown;
    o.setActive(false);
  }
}

// A state's speed scales its clip and the exit time that waits for it; a
// one-off state may still loop its clip (a walk through an approach).
TEST(SkinnedModel, AStatesSpeedAndClipLoopDriveItsClip) {
  Registry registry;
  registerAnimationTypes(registry);
  registerRenderTypes(registry);
  qv::Run run(registry, RunOptions{.echoLog = false});
  auto& model = static_cast<SkinnedModel&>(run.assets().add(std::make_unique<SkinnedModel>()));
  ASSERT_NO_FATAL_FAILURE(loadArm(model));
  auto& fast =
      static_cast<AnimatorController&>(run.assets().add(std::make_unique<AnimatorController>()));
  // At speed 2 the 1 s clip ends after 0.5 s of run time, so the exit falls between the checks at
  // 24 frames (0.4 s) and 33 frames (0.55 s).
  fast.definition = R"({"states": [{"name": "快", "clip": "bend", "speed": 2}, {"name": "停"}],
                        "transitions": [{"from": "快", "to": "停", "exitTime": 1}]})";
  auto& approach =
      static_cast<AnimatorController&>(run.assets().add(std::make_unique<AnimatorController>()));
  // The state's own track lasts 3 s and the clip 1 s, so the clip has to wrap while the state is
  // still on its first pass.
  approach.definition = R"({"states": [{"name": "走近", "clip": "bend", "clipLoop": true,
      "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [3, [0, 0, 3]]]}]}]})";

  // Built switched off, as a scene's objects are, then shown.
  GameObject& o = run.createObject("fast");
  o.setActive(false);
  Animator& a = o.addComponent<Animator>();
  a.controller = &fast;
  auto& r = o.addComponent<SkinnedMeshRenderer>();
  r.model = &model;
  o.setActive(true);
  for (int i = 0; i < 15; ++i)
    run.frame(1.0f / 60);
  EXPECT_NEAR(r.player().time(), 0.5f, 1e-3f) << "a quarter second at twice the rate";
  for (int i = 0; i < 9; ++i)
    run.frame(1.0f / 60);
  EXPECT_EQ(a.currentState(), "快") << "0.4 s: the 1 s clip at 2x has not ended";
  for (int i = 0; i < 9; ++i)
    run.frame(1.0f / 60);
  EXPECT_EQ(a.currentState(), "停") << "0.55 s: it has";

  GameObject& w = run.createObject("approach");
  w.setActive(false);
  w.addComponent<Animator>().controller = &approach;
  auto& walker = w.addComponent<SkinnedMeshRenderer>();
  walker.model = &model;
  w.setActive(true);
  for (int i = 0; i < 30; ++i)
    run.frame(1.0f / 60);
  // Copied by value, as later frames change the skin. Joint 1 is the one that bends: at 0.5 s it
  // is turned 45 degrees, whereas a clip that held its end would show 90 at 1.5 s and fail the
  // comparison.
  Affine half = walker.skin()[1];
  for (int i = 0; i < 60; ++i)
    run.frame(1.0f / 60);
  for (int k = 0; k < 12; ++k)
    EXPECT_NEAR(walker.skin()[1].m[k], half.m[k], 1e-3f) << "1.5 s shows the pose of 0.5 s";
}

}  // namespace
}  // namespace qv::test
