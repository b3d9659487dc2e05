#pragma once
// The save flag: one shared object of the run that says whether a save
// exists. Content gives its start value; the save point raises it, new game
// clears it.

#include "platform/core/asset.h"
#include "platform/core/ref.h"

namespace qv {
class Run;
}

class 新游戏全局判定 : public qv::Asset {
  QV_TYPE(新游戏全局判定)
 public:
  int 是否有存档 = 0;
};

// What every holder's `存档判定` reads: 0 while the reference is unset or gone.
int readSaveFlag(const qv::Ref<新游戏全局判定>& flag);

// Called by the app once the run's assets and save store exist, before the
// first scene: a save left on disk by an earlier run raises every flag to 1,
// so it is offered and restored instead of overwritten unseen. Without a
// readable saved scene index the configured start value stays.
void primeSaveFlag(qv::Run& run);
