#pragma once
// The generated level the physics benchmarks run in: a 100 m floor and
// 2,000 boxes of assorted sizes, the same for every run. More boxes either
// crowd the same floor or, with `spread`, widen it at the same density.

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/run.h"
#include "platform/physics/box_collider.h"

namespace qv::bench {

struct LevelBox {
  Vec3 position;
  Vec3 size;
};

inline std::vector<LevelBox> levelBoxes(int count = 2000, bool spread = false) {
  float half = spread ? 48 * std::sqrt(count / 2000.0f) : 48;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-half, half), extent(0.5f, 3), tall(1, 4);
  std::vector<LevelBox> boxes;
  boxes.push_back({{0, -0.5f, 0}, {2 * half + 4, 1, 2 * half + 4}});
  for (int i = 0; i < count; ++i) {
    Vec3 size{extent(rng), tall(rng), extent(rng)};
    boxes.push_back({{place(rng), size.y / 2, place(rng)}, size});
  }
  return boxes;
}

inline void buildLevel(Scene& scene, const std::vector<LevelBox>& boxes) {
  for (const LevelBox& b : boxes) {
    GameObject& o = scene.createObject("box");
    o.transform().setPosition(b.position);
    o.addComponent<BoxCollider>().size = b.size;
  }
}

// Rays from head height in random horizontal directions, some tilted down.
struct Ray {
  Vec3 origin, direction;
};
inline std::vector<Ray> levelRays(int count = 4096) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-45, 45), turn(0, 6.2831853f), tilt(-0.3f, 0.05f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    float a = turn(rng);
    rays.push_back({{place(rng), 1.6f, place(rng)}, Vec3{std::sin(a), tilt(rng), std::cos(a)}});
  }
  return rays;
}

}  // namespace qv::bench
