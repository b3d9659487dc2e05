#include <algorithm>
#include <cstdlib>
#include <set>

#include "gl_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace qv::test {
namespace {

class RenderTest : public GlTest {
 protected:
  // The run's assets own the material, so the returned reference lasts no longer than the run.
  Material& material(const char* name, Color color, std::string texture = "") {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->color = color;
    m->texture = std::move(texture);
    return static_cast<Material&>(run->assets().add(std::move(m)));
  }
  GameObject& box(const char* name, Vec3 position, Vec3 scale, Material& m,
                  const char* mesh = "box") {
    GameObject& o = run->createObject(name);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = &m;
    return o;
  }
  Camera& camera(const char* name, Vec3 position, Vec3 euler, float depth) {
    GameObject& o = run->createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    Camera& c = o.addComponent<Camera>();
    c.depth = depth;
    // Opaque black, so any colour in a sample comes from something drawn and not from the
    // background.
    c.clearColor = {0, 0, 0, 1};
    return c;
  }
  Light& light(Vec3 position, float range) {
    GameObject& o = run->createObject("light");
    o.transform().setPosition(position);
    Light& l = o.addComponent<Light>();
    l.range = range;
    l.intensity = 1.5f;
    return l;
  }

  // A 6 x 3 x 8 room: carpet, wallpaper, tiles; a red box in the middle.
  void buildRoom() {
    // The slabs are 0.1 thick and shifted by half of that where it matters: the floor's centre at
    // -0.05 puts its top at y = 0, and the ceiling's at 3.05 puts its underside at 3. The side at
    // z = -4 stays open.
    Material& carpet = material("carpet", {1, 1, 1, 1}, "carpet");
    Material& wall = material("wall", {1, 1, 1, 1}, "wallpaper");
    Material& ceiling = material("ceiling", {1, 1, 1, 1}, "ceiling_tiles");
    box("floor", {0, -0.05f, 0}, {6, 0.1f, 8}, carpet);
    box("ceiling", {0, 3.05f, 0}, {6, 0.1f, 8}, ceiling);
    box("wall_back", {0, 1.5f, 4}, {6, 3, 0.1f}, wall);
    box("wall_left", {-3, 1.5f, 0}, {0.1f, 3, 8}, wall);
    box("wall_right", {3, 1.5f, 0}, {0.1f, 3, 8}, wall);
    box("red", {0, 1.2f, 1.5f}, {0.8f, 0.8f, 0.8f}, material("red", {1, 0.05f, 0.05f, 1}));
    light({0, 2.6f, 0.5f}, 8);
  }
};

TEST_F(RenderTest, RoomIsDrawnLitWithTheBoxWhereTheCameraLooks) {
  buildRoom();
  // At the height of the red box's centre and looking along +z, so the box lands in the middle of
  // the picture.
  camera("main", {0, 1.2f, -3}, {0, 0, 0}, 0);
  Image image = frame();

  // Not blank: many distinct colours (textures, light falloff).
  std::set<std::uint32_t> colours;
  // Four bytes a pixel; red, green and blue are packed into one number and alpha is left out.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  EXPECT_GT(colours.size(), 50u);

  Color centre = meanColor(image, kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4);
  EXPECT_GT(centre.r, 0.25f);
  EXPECT_GT(centre.r, 3 * centre.g) << "the red box fills the middle";
  EXPECT_GT(centre.r, 3 * centre.b);

  // The wallpaper at the left edge is yellow: red and green above blue.
  Color left = meanColor(image, 2, kHeight / 2 - 4, 10, kHeight / 2 + 4);
  EXPECT_GT(left.r + left.g, 0.1f) << "the wall is lit";
  EXPECT_GT(left.g, 1.3f * left.b);
  EXPECT_GE(renderer->stats().visibleObjects, 6);
  // The three walls share a mesh and a material, so six boxes make four distinct pairs; the limit
  // leaves two more draws.
  EXPECT_LE(renderer->stats().drawCalls, 6) << "objects batch by mesh and material";
}

TEST_F(RenderTest, TheHighestDepthCameraIsShownAndASwitchChangesThePicture) {
  buildRoom();
  box("green", {20, 1, 3}, {1, 1, 1}, material("green", {0.05f, 1, 0.05f, 1}));
  // Its reach of 6 stops well short of the room, whose near wall is about 17 away, so the red
  // box's lighting stays the same.
  light({20, 2, 1.5f}, 6);
  Camera& main = camera("main", {0, 1.2f, -3}, {0, 0, 0}, 0);
  Camera& side = camera("side", {20, 1, 0}, {0, 0, 0}, 1);

  auto centre = [&] {
    Image image = frame();
    return meanColor(image, kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4);
  };
  Color c = centre();
  EXPECT_EQ(renderer->shownCamera(), &side);
  EXPECT_GT(c.g, 3 * c.r) << "the deeper camera sees the green box";

  side.setEnabled(false);
  c = centre();
  EXPECT_EQ(renderer->shownCamera(), &main);
  EXPECT_GT(c.r, 3 * c.g) << "back on the room's red box";

  side.setEnabled(true);
  // Both cameras are on now, with depths 5 and 1, so the choice must follow the changed value and
  // not the order of creation.
  main.depth = 5;
  c = centre();
  EXPECT_EQ(renderer->shownCamera(), &main);

  side.gameObject().setActive(false);
  main.gameObject().setActive(false);
  Image none = frame();
  // With no usable camera the renderer must drop the pointer to the last one it showed, not only
  // blank the screen.
  EXPECT_EQ(renderer->shownCamera(), nullptr);
  EXPECT_EQ(meanColor(none, 0, 0, kWidth, kHeight).r, 0) << "no camera: a black screen";
}

TEST_F(RenderTest, FogHidesTheFarAndAMissingTextureIsNamedNotFatal) {
  Material& broken = material("poster", {1, 1, 1, 1}, "no_such_poster.png");
  box("near", {0, 0, 2}, {1, 1, 1}, broken);
  // Reaches 100 to each side at z = 60, so it lies behind the corner sampled below as well.
  box("far", {0, 0, 60}, {200, 200, 1}, material("white", {1, 1, 1, 1}));
  // The long range and the far clip plane at 100 keep the wall lit and in view, so fog alone can
  // hide it. The near box's face at 1.5 lies before the fog starts at 5.
  light({0, 1, 0}, 200).intensity = 3;
  Camera& c = camera("main", {0, 0, 0}, {0, 0, 0}, 0);
  c.farClipPlane = 100;
  run->activeScene().renderSettings = {
      .ambient = {1, 1, 1, 1}, .fog = true, .fogColor = {0, 0, 1, 1}, .fogStart = 5, .fogEnd = 30};
  // Hands the scene's changed settings to the renderer before the frame that has to use them.
  renderer->sceneActivated(*run, run->activeScene());

  Image image = frame();
  EXPECT_TRUE(run->log().contains("no_such_poster.png")) << "the fault names the file";
  EXPECT_TRUE(run->log().contains("material poster"));
  Color nearC = meanColor(image, kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
  Color farC = meanColor(image, 4, 4, 12, 12);
  EXPECT_GT(nearC.r, 0.8f) << "the near box is drawn plain white";
  EXPECT_LT(farC.r, 0.05f) << "the far wall is lost in blue fog";
  EXPECT_GT(farC.b, 0.9f);
}

// A cheaper quality draws fewer pixels, lights and objects, and still fills
// the screen: the picture is stretched, and what the fog hides is skipped
// over a background of fog.
TEST_F(RenderTest, ALowerQualityDrawsLessAndTheScreenStillLooksWhole) {
  box("near", {0, 0, 4}, {2, 2, 1}, material("white", {1, 1, 1, 1}));
  // Its face is at 39.5. The full fog ends at 50, so it is drawn; scaled by 0.5 the fog ends at
  // 25, so the box is skipped.
  box("far", {3, 0, 40}, {4, 4, 1}, material("red", {1, 0, 0, 1}));
  for (float x : {-2.0f, 0.0f, 2.0f})
    light({x, 1, 2}, 50);
  camera("main", {0, 0, 0}, {0, 0, 0}, 0).farClipPlane = 100;
  run->activeScene().renderSettings = {
      .ambient = {1, 1, 1, 1}, .fog = true, .fogColor = {0, 0, 1, 1}, .fogStart = 5, .fogEnd = 50};
  renderer->sceneActivated(*run, run->activeScene());

  frame();
  // A copy, since the next frame brings new figures.
  const RenderStats full = renderer->stats();
  renderer->setQuality(
      {.maxLights = 1, .resolutionScale = 0.5f, .fogDistanceScale = 0.5f, .fogCulling = true});
  Image image = frame();
  const RenderStats low = renderer->stats();

  EXPECT_EQ(full.visibleObjects, 2);
  EXPECT_EQ(low.visibleObjects, 1) << "the far box lies beyond the nearer fog";
  EXPECT_EQ(full.lights, 3);
  EXPECT_EQ(low.lights, 1);
  EXPECT_EQ(low.sceneWidth, kWidth / 2);
  EXPECT_EQ(low.sceneHeight, kHeight / 2);
  Color centre = meanColor(image, kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
  // Nothing stands in this corner and the camera clears to black, so blue here must come from the
  // fog background that goes with culling.
  Color corner = meanColor(image, kWidth - 12, kHeight - 12, kWidth - 4, kHeight - 4);
  EXPECT_GT(centre.r, 0.8f) << "the near box fills the middle of the whole screen";
  EXPECT_GT(corner.b, 0.9f) << "the void reads as fog";
  EXPECT_LT(corner.r, 0.05f);
}

// The depth pass must not change a pixel: its depths have to match the lit
// pass's exactly, and the state it leaves must not leak into later passes.
TEST_F(RenderTest, TheDepthPassLeavesThePictureAsItIs) {
  // Builds into whichever run is current, so the same scene can be made again after the run is
  // replaced below.
  auto build = [&] {
    buildRoom();
    // Near and large: a depth-pass occluder in front of the red box and walls.
    box("pillar", {-0.6f, 1.2f, -1}, {0.9f, 2.4f, 0.9f}, material("grey", {0.6f, 0.6f, 0.6f, 1}));
    // Half transparent, so blending over what the depth pass has already laid down is compared
    // too.
    box("glass", {0.5f, 1.2f, -1.5f}, {0.6f, 0.6f, 0.2f}, material("glass", {0.2f, 0.4f, 1, 0.5f}));
    camera("main", {0, 1.2f, -3}, {5, 10, 0}, 0);
  };
  build();
  Image first = frame();
  Image with = frame();
  // Read now, because the renderer that holds it goes away with the old run.
  int drawsWith = renderer->stats().drawCalls;

  // Replacing the run destroys the old scene and leaves the renderer pointer stale until it is set
  // again below. The set-up repeats the fixture's steps, with the depth pass switched off as the
  // one difference.
  run = std::make_unique<qv::Run>(renderRegistry(), RunOptions{.echoLog = false});
  installAnimation(*run, QV_SOURCE_DIR "/content");
  renderer = &installRenderer(
      *run, window->gl(),
      {.contentDir = QV_SOURCE_DIR "/content", .fontFile = "", .depthPrepass = false});
  renderer->setScreenSize(kWidth, kHeight);
  build();
  // A frame is thrown away so that second frames are compared on both sides.
  frame();
  Image without = frame();

  EXPECT_GT(drawsWith, renderer->stats().drawCalls) << "the depth pass ran";
  // Stops here if the sizes differ, since the loop reads both images with one index.
  ASSERT_EQ(with.rgba.size(), without.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < with.rgba.size(); ++i)
    differing += with.rgba[i] != without.rgba[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(first.rgba, with.rgba) << "a second frame draws the same";
}

// A camera that clears to the colour of a linear fog skips what lies past
// the fog's end at the full quality too: those pixels are the fog's colour
// either way. Clearing to another colour, it is drawn.
TEST_F(RenderTest, WhatTheFogWhollyHidesIsSkippedWhereTheClearIsTheFog) {
  box("near", {0, 0, 4}, {2, 2, 1}, material("white", {1, 1, 1, 1}));
  box("far", {20, 0, 40}, {4, 4, 1}, material("red", {1, 0, 0, 1}));
  Camera& c = camera("main", {0, 0, 0}, {0, 0, 0}, 0);
  c.farClipPlane = 100;
  run->activeScene().renderSettings = {
      .ambient = {1, 1, 1, 1}, .fog = true, .fogColor = {0, 0, 1, 1}, .fogStart = 5, .fogEnd = 20};
  renderer->sceneActivated(*run, run->activeScene());

  frame();
  EXPECT_EQ(renderer->stats().visibleObjects, 2) << "a black clear shows past the fog";
  c.clearColor = {0, 0, 1, 1};
  Image image = frame();
  EXPECT_EQ(renderer->stats().visibleObjects, 1);
  // The far box lands some 52 pixels right of the middle: pure fog there.
  Color far = meanColor(image, kWidth / 2 + 50, kHeight / 2 - 2, kWidth / 2 + 54, kHeight / 2 + 2);
  EXPECT_EQ(far.r, 0.0f);
  EXPECT_EQ(far.b, 1.0f);
}

// Blended objects go after the opaque ones and far to near across
// materials: the nearer red pane (whose material comes first) blends over
// the blue one, which blends over the white wall behind both.
TEST_F(RenderTest, TransparentPanesBlendFarToNearOverTheOpaque) {
  Material& red = material("red glass", {1, 0, 0, 0.5f});
  Material& blue = material("blue glass", {0, 0, 1, 0.5f});
  box("red pane", {0, 0, 3}, {4, 4, 0.05f}, red);
  box("blue pane", {0, 0, 4}, {4, 4, 0.05f}, blue);
  box("wall", {0, 0, 6}, {20, 20, 0.1f}, material("white", {1, 1, 1, 1}));
  camera("main", {0, 0, 0}, {0, 0, 0}, 0);
  run->activeScene().renderSettings = {.ambient = {1, 1, 1, 1}};
  renderer->sceneActivated(*run, run->activeScene());

  Image image = frame();
  // White, then half blue (0.5, 0.5, 1), then half red: (0.75, 0.25, 0.5).
  Color c = meanColor(image, kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
  EXPECT_NEAR(c.r, 0.75f, 0.03f);
  EXPECT_NEAR(c.g, 0.25f, 0.03f);
  EXPECT_NEAR(c.b, 0.5f, 0.03f);
}

// Lights are listed per object by its world box: a long wall turned a
// quarter round is still lit at its end by a short-reach lamp there.
TEST_F(RenderTest, AShortLightLightsTheEndOfATurnedWall) {
  Material& white = material("white", {1, 1, 1, 1});
  GameObject& wall = box("wall", {0, 0, 6}, {0.2f, 3, 24}, white);
  wall.transform().setEulerAngles({0, 90, 0});
  // Turned, the wall runs along x from -12 to 12 with its face at z = 5.9, 0.4 behind the lamp.
  // Unturned it would reach only x = 0.1, 3.4 from the lamp and beyond its range of 1.5, so a box
  // that ignored the turn would drop the light.
  light({3.5f, 0, 5.5f}, 1.5f);
  camera("main", {0, 0, 0}, {0, 0, 0}, 0);
  Image image = frame();
  // x = 3.5 m at 6 m lands near column 140 of 160.
  Color lit = meanColor(image, 136, kHeight / 2 - 3, 144, kHeight / 2 + 3);
  // The mirrored spot, as far left of the middle as the lit one is right of it, far outside the
  // lamp's reach.
  Color dark = meanColor(image, 16, kHeight / 2 - 3, 24, kHeight / 2 + 3);
  EXPECT_GT(lit.r, dark.r + 0.3f);
}

// Phones' drivers offer GL ES only: the renderer draws the same picture
// there as on desktop GL, textures, light, transparency and fog alike.
TEST_F(RenderTest, GlEsDrawsThePictureDesktopGlDraws) {
  auto draw = [&](bool gles) {
    open(gles);
    buildRoom();
    box("glass", {0.5f, 1.2f, -1.5f}, {0.6f, 0.6f, 0.2f}, material("glass", {0.2f, 0.4f, 1, 0.5f}));
    camera("main", {0, 1.2f, -3}, {5, 10, 0}, 0);
    run->activeScene().renderSettings = {.ambient = {0.3f, 0.3f, 0.3f, 1},
                                         .fog = true,
                                         .fogColor = {0.1f, 0.1f, 0.2f, 1},
                                         .fogStart = 2,
                                         .fogEnd = 9};
    renderer->sceneActivated(*run, run->activeScene());
    frame();
    return frame();
  };
  if (window->isEs())
    GTEST_SKIP() << "no desktop GL to compare with: " << window->description();
  Image desktop = draw(false);
  Image es = draw(true);
  ASSERT_EQ(window->description().rfind("OpenGL ES", 0), 0u) << window->description();
  ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
  int worst = 0;
  for (std::size_t i = 0; i < desktop.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int(desktop.rgba[i]) - int(es.rgba[i])));
  EXPECT_LE(worst, 1) << "in 255ths";
}

}  // namespace
}  // namespace qv::test
