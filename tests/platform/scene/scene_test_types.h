#pragma once
// Types the scene tests load: one field of every kind the loader reads.

#include <string>
#include <thread>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/run.h"

namespace qv::test {

class TestClip : public Asset {
  QV_TYPE(TestClip)
 public:
  float length = 0;
};

// A shared data object: start values come from content, once per run.
class TestFlags : public Asset {
  QV_TYPE(TestFlags)
 public:
  int value = 7;
  Ref<GameObject> spawn;
};

class Probe : public Component {
  QV_TYPE(Probe)
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 v2;
  Vec3 v3;
  Color color;
  LayerMask mask;
  Ref<GameObject> target;
  Ref<Transform> place;
  Ref<Probe> peer;
  Ref<TestClip> clip;
  Ref<TestFlags> flags;
  std::vector<Ref<GameObject>> list;
  std::vector<int> numbers;
  int pings = 0;
  void ping() { ++pings; }
};

class Marker : public Component {
  QV_TYPE(Marker)
 public:
  std::string note;
};

inline Registry& sceneTestRegistry() {
  static Registry r = [] {
    Registry reg;
    reg.add<TestClip>();
    reg.add<TestFlags>();
    reg.add<Probe>();
    reg.add<Marker>();
    return reg;
  }();
  return r;
}

}  // namespace qv::test
