#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "platform/core/content_files.h"
#include "platform/render/image.h"
#include "temp_folder.h"

// Each character drawn in its own level, seen from a camera put in front of
// it: the picture must differ where it stands from the same frame with the
// character's skinned renderer taken out, so a model that loads but draws nothing (or
// draws black, or is culled away) fails here.

namespace qv::test {
namespace {

const std::filesystem::path kRoot = QV_SOURCE_DIR;

struct Character {
  const char* scene;
  const char* holder;     // the camera goes below this object ("" at the root)
  const char* look;       // the object that draws it
  const char* prefab;     // the look's prefab ("" for an object of the scene itself)
  nlohmann::json camera;  // position and rotation of the camera object
  // The share of the middle of the picture it must change.
  double covers = 0.02;
};

nlohmann::json* find(nlohmann::json& objects, const std::string& path) {
  std::string head = path.substr(0, path.find('/'));
  for (auto& o : objects) {
    if (o.value("name", "") != head)
      continue;
    if (head.size() == path.size())
      return &o;
    if (!o.contains("children"))
      return nullptr;
    return find(o["children"], path.substr(head.size() + 1));
  }
  return nullptr;
}

void dropSkinnedRenderer(nlohmann::json& object) {
  nlohmann::json kept = nlohmann::json::array();
  for (auto& c : object["components"]) {
    if (c.value("type", "") != "SkinnedMeshRenderer")
      kept.push_back(c);
  }
  object["components"] = kept;
}

// The level with the viewing camera added and every holder up the path
// switched on; without the look, its object keeps all but the renderer.
std::string staged(const Character& c, bool withLook) {
  std::string text;
  EXPECT_TRUE(readTextFile(kRoot / "content/scenes" / (std::string(c.scene) + ".json"), text));
  nlohmann::json scene = nlohmann::json::parse(text);
  nlohmann::json& objects = scene["objects"];
  nlohmann::json camera = {
      {"name", "看角色"},
      {"position", c.camera["position"]},
      {"rotation", c.camera["rotation"]},
      {"components",
       {{{"type", "Camera"}, {"depth", 99}, {"fieldOfView", 50}, {"nearClipPlane", 0.05}}}}};
  std::string holder = c.holder;
  if (holder.empty()) {
    objects.push_back(camera);
  } else {
    for (std::size_t at = holder.find('/');; at = holder.find('/', at + 1)) {
      nlohmann::json* o = find(objects, holder.substr(0, at));
      EXPECT_NE(o, nullptr) << c.scene << ": " << holder;
      if (!o)
        return text;
      (*o)["active"] = true;
      if (at == std::string::npos) {
        (*o)["children"].push_back(camera);
        break;
      }
    }
  }
  nlohmann::json* look = find(objects, c.look);
  EXPECT_NE(look, nullptr) << c.scene << ": " << c.look;
  if (look && !withLook && !*c.prefab)
    dropSkinnedRenderer(*look);
  return scene.dump();
}

// The share of the pixels of a box that the two pictures plainly differ in.
std::filesystem::path prefabFile(const std::filesystem::path& root, const Character& c) {
  return root / "content/prefabs" / (std::string(c.prefab) + ".json");
}

double changedShare(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  int changed = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color p = a.pixel(x, y), q = b.pixel(x, y);
      changed += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.1f;
      ++n;
    }
  }
  return double(changed) / n;
}

TEST(CharacterPictures, EachCharacterShowsInItsLevel) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const testfs::TempFolder dir{"character_pictures"};
  std::filesystem::copy(kRoot / "content", dir.path() / "content",
                        std::filesystem::copy_options::recursive);
  // In front of a figure facing its own +z, looking back at its chest.
  nlohmann::json front = {{"position", {0, 1.4, 2.8}}, {"rotation", {6, 180, 0}}};
  const Character all[] = {
      {"主线1",
       "深处/怪",
       "深处/怪/外形",
       "monster_look",
       {{"position", {0, 1.5, 1.7}}, {"rotation", {4, 180, 0}}}},
      {"主线1", "袭击者", "袭击者/外形", "attacker_look", front},
      {"主线1",
       "剧情/人影",
       "剧情/人影/外形",
       "hall_figure_look",
       {{"position", {0, 1.6, 3.6}}, {"rotation", {4, 180, 0}}}},
      {"level1", "人群/工人1", "人群/工人1/外形", "survivor_look", front},
      {"level1", "人群/切皮者", "人群/切皮者/外形", "skin_stealer_disguise", front},
      {"电视关卡",
       "跟随者",
       "跟随者/外形",
       "follower_look",
       {{"position", {0, 1.0, 2.4}}, {"rotation", {6, 180, 0}}}},
      {"电视关卡",
       "守望者/身影",
       "守望者/身影",
       "tv_watcher_look",
       {{"position", {0, 1.4, 2.0}}, {"rotation", {4, 180, 0}}}},
      {"梯子CG", "", "梯子", "", {{"position", {0.5, 1.5, 3.4}}, {"rotation", {8, 195, 0}}}},
  };
  int index = 0;
  for (const Character& c : all) {
    Image pictures[2];
    for (int withLook = 0; withLook < 2; ++withLook) {
      std::ofstream(dir.path() / "content/scenes" / (std::string(c.scene) + ".json"))
          << staged(c, withLook != 0);
      if (*c.prefab) {
        std::string text;
        ASSERT_TRUE(readTextFile(prefabFile(kRoot, c), text));
        nlohmann::json prefab = nlohmann::json::parse(text);
        if (!withLook)
          dropSkinnedRenderer(prefab);
        std::ofstream(prefabFile(dir.path(), c)) << prefab.dump();
      }
      RunnerOptions o;
      o.contentDir = (dir.path() / "content").string();
      o.scene = c.scene;
      o.frames = 20;
      o.seed = 1;
      o.width = 320;
      o.height = 180;
      o.dataDir = (dir.path() / ("data" + std::to_string(index))).string();
      o.screenshot = (dir.path() / (std::to_string(index++) + ".png")).string();
      ASSERT_EQ(runHeadless(o, gameRegistry()), 0) << c.scene;
      std::string error;
      if (!loadImage(o.screenshot, pictures[withLook], error))
        GTEST_SKIP() << "no GL context here";
    }
    std::filesystem::copy_file(kRoot / "content/scenes" / (std::string(c.scene) + ".json"),
                               dir.path() / "content/scenes" / (std::string(c.scene) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
    // The middle of the picture, where the figure stands.
    double share = changedShare(pictures[0], pictures[1], 110, 20, 210, 170);
    EXPECT_GT(share, c.covers) << c.look << " in " << c.scene << " draws nothing";
  }
}

}  // namespace
}  // namespace qv::test
