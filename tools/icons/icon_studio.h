#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace icons {

// How one item is shown: its mesh and material assets and the angle it is
// seen from.
struct IconShot {
  std::string file;      // under textures/icons/
  std::string mesh;      // a Mesh asset
  std::string material;  // a Material asset
  float yaw = 0;         // degrees about the item, as the game turns things
  float pitch = 30;      // degrees looking down on it
  float roll = 0;        // the item turned about its own up axis first
};

// A run of the game's engine with the content's assets, an offscreen GL
// context and the game's renderer, a camera and three lights; each icon is
// the item alone, drawn large and read back with its background cut away.
class IconStudio {
 public:
  // Null, with `error`, when there is no GL context or the content does not load.
  static std::unique_ptr<IconStudio> open(const std::filesystem::path& content, int size,
                                          std::string& error);
  ~IconStudio();

  // The item's picture, `size` pixels square, transparent around it.
  bool render(const IconShot& shot, qv::Image& out, std::string& error);

 private:
  IconStudio() = default;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace icons
