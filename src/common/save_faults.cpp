/*
 * Turns the save store's pending faults into the sentences shown to the player.
 */
#include "common/save_faults.h"

#include "platform/core/run.h"

namespace common {

std::string_view saveFaultText(qv::SaveFault::Kind kind) {
  switch (kind) {
    case qv::SaveFault::Kind::BackupRead:
      return "存档已损坏，已读取上一次的备份";
    case qv::SaveFault::Kind::Lost:
      return "存档已损坏，无法读取";
    case qv::SaveFault::Kind::WriteFailed:
      return "存档失败，保留上一次的存档";
    case qv::SaveFault::Kind::DiskFull:
      return "存储空间不足，存档失败";
  }
  // Reached only by a value outside the four kinds above.
  return "存档出错";
}

std::vector<std::string> takeSaveFaultTexts(const qv::Component& c) {
  std::vector<std::string> texts;
  // A run without storage (a test's) has nothing to tell.
  qv::SaveStore* store = c.run().system<qv::SaveStore>();
  if (!store)
    return texts;
  // One text per fault, in the order the store gives them; two faults of the same kind give the
  // same text twice.
  for (const qv::SaveFault& f : store->takeFaults())
    texts.emplace_back(saveFaultText(f.kind));
  return texts;
}

}  // namespace common
