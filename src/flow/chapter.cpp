/*
 * Passes a press on a chapter's button to the run's chapter select, which does the actual start,
 * or reports that none exists.
 */
#include "flow/chapter.h"

#include "common/fault.h"
#include "flow/chapter_select.h"

QV_DEFINE_TYPE(章节, "章节", qv::Component)

void 章节::reflect(qv::TypeBuilder<章节>& type) {
  type.field("关卡", &章节::关卡).action("开始章节", &章节::开始章节);
}

void 章节::开始章节() {
  if (章节选择* select = run().findComponent<章节选择>())
    select->startChapter(*this);
  else
    common::reportMissing(*this, "章节选择 (on the title)");
}
