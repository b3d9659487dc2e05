// quorvale-icons [--content DIR] [--size N]: draws each item's backpack icon
// from its model and material with the game's own renderer (offscreen, no
// display needed) into DIR/textures/icons/, after writing the UI's flat
// textures into DIR/textures/ui/ and the items' own into DIR/textures/items/.
// The same bytes on every run on the same GL driver.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "icon_studio.h"
#include "ui_textures.h"

namespace {

const icons::IconShot kIcons[] = {
    {"ladder_piece.png", "模型_梯子碎片", "梯子碎片", -30, 50, 0},
    {"brass_key.png", "模型_铜钥匙", "铜钥匙", 0, 62, 35},
    {"iron_key.png", "模型_铁钥匙", "铁钥匙", 0, 62, 35},
    {"fuel_can.png", "模型_油桶", "油桶", -30, 18, 0},
    {"almond_water.png", "模型_杏仁水", "杏仁水瓶", 0, 14, 0},
    {"id_card.png", "模型_身份证", "身份证", 0, 58, 12},
    {"usb_stick.png", "模型_u盘", "u盘", 0, 55, 35},
    {"coin.png", "模型_金币", "金币", 40, 24, 0},
    {"paper.png", "模型_纸", "纸张1", 0, 62, 10},
    {"document_folder.png", "模型_文件", "文件", 0, 58, -12},
};

// A soft light rim around the item, so a dark key still reads on the dark
// backpack slot.
void addHalo(qv::Image& image) {
  const int n = image.width, reach = std::max(2, n / 40);
  qv::Image halo = image;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float strongest = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          int sx = x + dx, sy = y + dy;
          float d = std::sqrt(float(dx * dx + dy * dy));
          if (sx < 0 || sy < 0 || sx >= n || sy >= n || d > reach + 0.5f)
            continue;
          float falloff = 1 - d / float(reach + 1);
          strongest = std::max(strongest, image.pixel(sx, sy).a * falloff);
        }
      }
      qv::Color item = image.pixel(x, y);
      float glow = 0.4f * strongest;
      float a = item.a + glow * (1 - item.a);
      qv::Color rim{1, 0.93f, 0.75f, 1};
      auto mix = [&](float c, float r) {
        return a > 0 ? (c * item.a + r * glow * (1 - item.a)) / a : 0;
      };
      halo.setPixel(x, y, {mix(item.r, rim.r), mix(item.g, rim.g), mix(item.b, rim.b), a});
    }
  }
  image = std::move(halo);
}

bool write(const std::filesystem::path& file, const qv::Image& image) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (qv::savePng(file.string(), image, error))
    return true;
  std::fprintf(stderr, "quorvale-icons: %s: %s\n", file.string().c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = "content";
  int size = 128;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      size = std::clamp(std::atoi(argv[++i]), 16, 512);
    } else {
      std::fprintf(stderr, "usage: quorvale-icons [--content DIR] [--size N]\n");
      return 2;
    }
  }
  int failed = 0;
  for (const icons::UiTexture& t : icons::uiTextures()) {
    if (!write(content / "textures" / t.file, t.image))
      ++failed;
  }
  std::string error;
  auto studio = icons::IconStudio::open(content, size, error);
  if (!studio) {
    std::fprintf(stderr, "quorvale-icons: no icons drawn: %s\n", error.c_str());
    return 1;
  }
  for (const icons::IconShot& shot : kIcons) {
    qv::Image icon;
    if (!studio->render(shot, icon, error)) {
      std::fprintf(stderr, "quorvale-icons: %s: %s\n", shot.file.c_str(), error.c_str());
      ++failed;
      continue;
    }
    addHalo(icon);
    if (!write(content / "textures" / "icons" / shot.file, icon))
      ++failed;
    else
      std::printf("icons/%s\n", shot.file.c_str());
  }
  return failed ? 1 : 0;
}
