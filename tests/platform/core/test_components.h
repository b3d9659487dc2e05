#pragma once
// Small components the core tests use to watch the lifecycle.

#include <string>
#include <vector>

#include "platform/core/run.h"

namespace qv::test {

// Writes "<name>.<call>" into a shared journal for every lifecycle call.
class Recorder : public Component {
  QV_TYPE(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::function<void(Recorder&)> onUpdate;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (onUpdate)
      onUpdate(*this);
  }
  bool recordFixed = false;
  void fixedUpdate() override {
    if (recordFixed)
      note("fixed");
  }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    if (journal)
      journal->push_back(label + "." + what);
  }
};

// Runs before Recorder in every callback kind.
class EarlyRecorder : public Recorder {
  QV_TYPE(EarlyRecorder)
};

// Holds references for remapping tests.
class Linker : public Component {
  QV_TYPE(Linker)
 public:
  Ref<GameObject> target;
  Ref<Transform> place;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> list;
  int count = 0;
};

inline Registry& testRegistry() {
  static Registry r = [] {
    Registry reg;
    reg.add<Recorder>();
    reg.add<EarlyRecorder>();
    reg.add<Linker>();
    return reg;
  }();
  return r;
}

}  // namespace qv::test
