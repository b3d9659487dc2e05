/*
 * Draws one skinned arm twice, held at rest and then bent, and reads colours back to prove that
 * the picture follows the pose. The fixture supplies the model, the camera and a colour probe, and
 * one shared routine uses them in that order. Two tests run the routine, the second after
 * reopening the context.
 */
#include <filesystem>
#include <fstream>

#include "gl_fixture.h"
#include "gltf_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/skinned_model.h"

namespace qv::test {
namespace {

class SkinnedRenderTest : public GlTest {
 protected:
  SkinnedModel& model(const char* name, const std::filesystem::path& dir, const char* file) {
    auto m = std::make_unique<SkinnedModel>();
    m->name = name;
    m->file = file;
    std::string error;
    EXPECT_TRUE(m->load(dir, error)) << error;
    // The run's asset store takes ownership, so the reference stays usable after this returns.
    return static_cast<SkinnedModel&>(run->assets().add(std::move(m)));
  }
  Camera& camera(Vec3 position) {
    GameObject& o = run->createObject("camera");
    o.transform().setPosition(position);
    Camera& c = o.addComponent<Camera>();
    c.clearColor = {0, 0, 0, 1};
    return c;
  }
  Color at(const Image& image, const Camera& c, Vec3 world) {
    Vec3 s = c.worldToScreenPoint(world, {float(kWidth), float(kHeight)});
    // Screen y counts up from the bottom and image rows count down from the top: s.y = 0 reads row
    // kHeight - 1.
    int x = int(s.x), y = kHeight - 1 - int(s.y);
    return meanColor(image, x - 1, y - 1, x + 2, y + 2);
  }
  void drawsTheArmWhereThePosePutsIt() {
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-arm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    std::vector<std::uint8_t> b = GltfFixture::arm().glb();
    std::ofstream(dir / "models" / "arm.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    SkinnedModel& arm = model("arm", dir, "models/arm.glb");
    std::filesystem::remove_all(dir);
    Camera& c = camera({0, 1.25f, -3});
    GameObject& o = run->createObject("arm");
    auto& r = o.addComponent<SkinnedMeshRenderer>();
    r.model = &arm;
    r.clip = "bend";
    r.loop = false;
    // Speed 0 holds the clip at its start, so this frame shows the rest pose.
    r.speed = 0;
    Image rest = frame();
    // At rest the quad stands above the origin; the bend swings it to +x.
    Vec3 restSpot{0, 1.75f, 0}, bentSpot{0.75f, 1, 0};
    EXPECT_GT(at(rest, c, restSpot).r, 0.8f);
    EXPECT_LT(at(rest, c, bentSpot).r, 0.1f);
    r.speed = 120;  // two seconds in one frame: the one-shot ends bent
    Image bent = frame();
    EXPECT_LT(at(bent, c, restSpot).r, 0.1f);
    EXPECT_GT(at(bent, c, bentSpot).r, 0.8f);
    EXPECT_LT(at(bent, c, bentSpot).g, 0.1f);
  }
};

TEST_F(SkinnedRenderTest, TheVertexStageDrawsTheArmWhereThePosePutsIt) {
  drawsTheArmWhereThePosePutsIt();
}

TEST_F(SkinnedRenderTest, GlEsDrawsTheArmWhereThePosePutsIt) {
  open(true);
  // Without a window the test ends here and checks nothing.
  if (!window)
    return;
  drawsTheArmWhereThePosePutsIt();
}

}  // namespace
}  // namespace qv::test
