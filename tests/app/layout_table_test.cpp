#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/layout_report.h"
#include "app/pause_menu.h"
#include "platform/input/input_system.h"
#include "platform/scene/content_library.h"
#include "platform/scene/field_values.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_system.h"
#include "settings/captions.h"
#include "settings/quality_presets.h"
#include "settings/run_settings.h"

#include "temp_folder.h"

namespace qv::test {
namespace {

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {1080, 2400}};
constexpr const char* kLanguages[] = {"zh", "en"};
constexpr float kTextSizes[] = {1, 1.5f};

// A scene and what is opened in it before the layout is read: a button the
// player presses, panels switched on as the game switches them (with the
// HUD they hide), and the pause menu over it all.
struct Case {
  const char* scene;
  const char* press = nullptr;
  std::vector<const char*> show = {};
  std::vector<const char*> hide = {};
  bool pause = false;
};

const Case kCases[] = {
    {"标题"},
    {"标题", "设置"},
    {"加载"},
    {"开场"},
    {"主线1"},
    {"主线1", "画布/背包按钮"},
    {"主线1", "画布/设置按钮"},
    {"主线1", nullptr, {}, {}, true},
    {"主线1", nullptr, {"画布/san警告"}},
    {"主线1", nullptr, {"死亡界面"}},
    {"主线1", nullptr, {"san值死亡界面"}},
    {"主线1", nullptr, {"死亡界面", "san值死亡界面"}},
    {"主线1", nullptr, {"密码面板"}, {"画布"}, true},
    {"主线1", nullptr, {"密码面板"}, {"画布"}},
    {"主线1", nullptr, {"纸质显示"}, {"画布"}},
    {"主线1", nullptr, {"文档界面"}, {"画布"}},
    {"梯子CG"},
    {"level1"},
    {"level1", "画布/背包按钮"},
    {"小游戏2"},
    {"电视过度场景"},
    {"电视关卡"},
    {"电视关卡", "画布/设置按钮"},
    {"电视关卡", nullptr, {"死亡界面"}},
    {"电视关卡", nullptr, {}, {}, true},
    {"电视关卡", nullptr, {"坐姿"}, {"画布"}},
    {"电视关卡", nullptr, {"坐姿", "坐姿/界面/回望"}, {"画布", "坐姿/界面/回头"}},
    {"结局"},
    {"教学"},
    {"教学", "画布/背包按钮"},
    {"教学", nullptr, {"弹珠房", "弹珠房/画布/完成"}, {"画布", "教学画布"}},
    {"教学", nullptr, {"弹珠房", "弹珠房/画布/完成"}, {"画布", "教学画布"}, true},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.scene << (c.press ? std::string(" pressing ") + c.press : "");
  for (const char* path : c.show)
    *os << " showing " << path;
  *os << (c.pause ? " paused" : "");
}

bool within(const GameObject* inner, const GameObject* outer) {
  for (const Transform* t = inner ? &inner->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == outer)
      return true;
  }
  return false;
}

std::string describe(const ScreenRect& r) {
  return "[" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " - " +
         std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + "]";
}

// What hides what is beneath it (a few per cent through a dark backdrop
// still shows a bright line), and what is dark enough behind a text.
constexpr float kOpaque = 0.99f;
constexpr float kBacking = 0.5f;

float overlapArea(const ScreenRect& a, const ScreenRect& b) {
  float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Every scene of the game with its panels, on every screen shape, in both
// languages and at both text sizes: no two controls a finger can reach
// overlap, every control is on the screen, no text leaves its box, and no
// word is cut across lines. The portrait notice is left out: here the HUD
// itself must lay out upright.
class LayoutTableTest : public ::testing::TestWithParam<Case> {
 protected:
  // Before the run: removed once the run and its storage writer have ended.
  testfs::TempFolder data{"layout_table"};
  qv::Run run{gameRegistry(), RunOptions{.echoLog = false}};
  FontFace face;

  void SetUp() override {
    std::string error;
    if (!face.open({}, error))
      GTEST_SKIP() << "no CJK font to measure with: " << error;
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/content", errors));
    SceneManager& scenes = installEngineSystems(run, std::move(content), data.string(), nullptr);
    scenes.setDeterministic(true);
    settings::installQualityPresets(run);
    settings::installCaptions(run);
    settings::applyRunSettings(run);
    installPauseControl(run);
    ContentErrors shared;
    scenes.loadShared(shared);
    ASSERT_TRUE(scenes.loadSceneNow(scenes.content().buildList().indexOf(GetParam().scene)));
    frames(20);
    if (GetParam().press) {
      run.system<InputSystem>()->scriptPress(GetParam().press);
      frames(3);
    }
    for (const char* path : GetParam().show) {
      GameObject* panel = findIncludingInactive(run, path);
      ASSERT_NE(panel, nullptr) << path;
      panel->setActive(true);
    }
    for (const char* path : GetParam().hide)
      run.find(path)->setActive(false);
    // Past a death screen's fade and its button's rise.
    if (!GetParam().show.empty())
      frames(240);
    if (GetParam().pause) {
      ASSERT_TRUE(run.system<PauseControl>()->open(run));
      frames(3);
    }
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      run.frame(1.0f / 60);
  }

  // The control a finger at the middle of `e` reaches, or null where a
  // panel's backdrop takes it.
  bool reachable(const LayoutElement& e, const std::vector<LayoutElement>& all) {
    UiSystem* ui = run.system<UiSystem>();
    GameObject* hit = UiSystem::receiverOf(ui->hit((e.rect.min + e.rect.max) * 0.5f));
    if (!hit || within(hit, e.object))
      return true;
    for (const LayoutElement& other : all) {
      if (other.interactive && within(hit, other.object))
        return true;
    }
    return false;
  }

  // Hidden by an all but opaque image drawn after it and before `until`
  // (which is not one of `owner`'s own).
  static bool hidden(const std::vector<LayoutElement>& all, std::size_t text, std::size_t until,
                     const GameObject* owner) {
    const ScreenRect& ink = all[text].kind == LayoutKind::Text ? all[text].ink : all[text].rect;
    for (std::size_t k = text + 1; k < until; ++k) {
      const LayoutElement& e = all[k];
      if (e.opacity < kOpaque || within(e.object, owner))
        continue;
      if (e.rect.min.x <= ink.min.x && e.rect.min.y <= ink.min.y && e.rect.max.x >= ink.max.x &&
          e.rect.max.y >= ink.max.y)
        return true;
    }
    return false;
  }

  // Texts read clearly: none is drawn across another or across a control,
  // and one over the world has a backing or a shadow.
  void checkTexts(const std::string& where, const std::vector<LayoutElement>& all,
                  const std::vector<const LayoutElement*>& controls) {
    auto index = [&](const LayoutElement* e) { return std::size_t(e - all.data()); };
    for (std::size_t i = 0; i < all.size(); ++i) {
      const LayoutElement& a = all[i];
      if (a.kind != LayoutKind::Text || a.lines.empty())
        continue;
      bool backed = a.shadow;
      for (std::size_t k = 0; k < i && !backed; ++k) {
        const LayoutElement& e = all[k];
        backed = e.opacity >= kBacking && e.rect.min.x <= a.ink.min.x + 1 &&
                 e.rect.min.y <= a.ink.min.y + 1 && e.rect.max.x >= a.ink.max.x - 1 &&
                 e.rect.max.y >= a.ink.max.y - 1;
      }
      EXPECT_TRUE(backed) << where << ": " << a.path << " has neither a backing nor a shadow";
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const LayoutElement& b = all[j];
        if (b.kind != LayoutKind::Text || b.lines.empty() || hidden(all, i, j, nullptr))
          continue;
        EXPECT_LT(overlapArea(a.ink, b.ink), 4.0f)
            << where << ": " << a.path << " runs into " << b.path << " " << describe(a.ink) << " "
            << describe(b.ink);
      }
      for (const LayoutElement* c : controls) {
        // A joystick's area is a place for a finger, drawn only where its
        // stick is; a marker follows the world.
        if (c->kind == LayoutKind::Marker || c->kind == LayoutKind::Joystick ||
            within(a.object, c->object))
          continue;
        if (index(c) < i ? hidden(all, index(c), i, nullptr) : hidden(all, i, index(c), c->object))
          continue;
        EXPECT_LT(overlapArea(a.ink, c->rect), 4.0f)
            << where << ": " << a.path << " runs under " << c->path << " " << describe(a.ink) << " "
            << describe(c->rect);
      }
    }
  }

  void check(const std::string& where, Screen screen) {
    std::vector<LayoutElement> all;
    collectLayout(run, face, all);
    std::vector<const LayoutElement*> controls;
    for (const LayoutElement& e : all) {
      if (e.kind == LayoutKind::Text) {
        EXPECT_TRUE(e.fits) << where << ": " << e.path << " leaves its box";
        EXPECT_FALSE(e.brokeWord) << where << ": " << e.path << " cuts a word";
      }
      if (!e.interactive || !reachable(e, all) ||
          hidden(all, std::size_t(&e - all.data()), all.size(), e.object))
        continue;
      EXPECT_TRUE(e.rect.min.x >= -1 && e.rect.min.y >= -1 && e.rect.max.x <= screen.width + 1 &&
                  e.rect.max.y <= screen.height + 1)
          << where << ": " << e.path << " leaves the screen";
      controls.push_back(&e);
    }
    checkTexts(where, all, controls);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const LayoutElement& a = *controls[i];
        const LayoutElement& b = *controls[j];
        if (within(a.object, b.object) || within(b.object, a.object))
          continue;
        EXPECT_LT(overlapArea(a.rect, b.rect), 1.0f)
            << where << ": " << a.path << " overlaps " << b.path << " " << describe(a.rect) << " "
            << describe(b.rect);
      }
    }
  }
};

TEST_P(LayoutTableTest, ControlsStayApartAndTextsInTheirBoxes) {
  InputSystem* input = run.system<InputSystem>();
  UiSystem* ui = run.system<UiSystem>();
  StringTables* tables = run.system<StringTables>();
  ASSERT_TRUE(input && ui && tables);
  for (Screen screen : kScreens) {
    for (const char* language : kLanguages) {
      for (float size : kTextSizes) {
        input->setScreenSize(screen.width, screen.height);
        tables->setLanguage(language);
        ui->textScale = size;
        frames(2);
        check(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + language +
                  " " + std::to_string(size).substr(0, 3),
              screen);
      }
    }
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return "c" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, LayoutTableTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace qv::test
