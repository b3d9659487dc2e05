/*
 * Polls for save fault texts every frame, joins what arrived into one message and reveals the text
 * object.
 */
#include "flow/save_fault_notice.h"

#include "common/save_faults.h"

QV_DEFINE_TYPE(存档故障提示, "存档故障提示", qv::Component)

void 存档故障提示::reflect(qv::TypeBuilder<存档故障提示>& type) {
  type.field("文字", &存档故障提示::文字);
}

void 存档故障提示::update() {
  std::vector<std::string> texts = common::takeSaveFaultTexts(*this);
  if (texts.empty())
    return;
  if (!文字) {
    common::reportMissing(*this, "文字");
    return;
  }
  std::string shown;
  // The line break goes only between entries, so a lone text gets none.
  for (const std::string& t : texts)
    shown += (shown.empty() ? "" : "\n") + t;
  // Replaces the previous message; earlier faults are not kept.
  文字->text = shown;
  文字->gameObject().setActive(true);
}
