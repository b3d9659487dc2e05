#include "items/document_view.h"

#include "items/notebook.h"
#include "platform/ui/text.h"

#include "common/fault.h"
#include "common/screen.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(文档查看, "文档查看", qv::Component)

void 文档查看::reflect(qv::TypeBuilder<文档查看>& type) {
  type.field("跟随", &文档查看::跟随)
      .field("玩家画布", &文档查看::玩家画布)
      .field("画布2", &文档查看::画布2)
      .field("文档内容", &文档查看::文档内容)
      .field("摄像机", &文档查看::摄像机)
      .field("射线检测距离", &文档查看::射线检测距离)
      .field("是否检测", &文档查看::是否检测)
      .field("可拾取的物体", &文档查看::可拾取的物体)
      .field("不允许等于的物体", &文档查看::不允许等于的物体)
      .field("翻页音效", &文档查看::翻页音效)
      .action("open", &文档查看::open)
      .action("close", &文档查看::close);
}

// Distance only, no cone; but a marker is never drawn for a point behind the
// camera.
void 文档查看::update() {
  if (!摄像机 || !可拾取的物体 || !跟随) {
    if (faults_.first("fields"))
      common::reportFault(*this, "fields", "摄像机, 可拾取的物体 and 跟随 must all be set");
    return;
  }
  float d = qv::distance(摄像机->position(), 可拾取的物体->transform().position());
  if (d < 射线检测距离) {
    跟随->setActive(处理位置信息(*跟随, 0));
  } else {
    跟随->setActive(false);
  }
}

// A document behind the player keeps its marker hidden: projected, it
// would float mirrored over the HUD.
bool 文档查看::处理位置信息(qv::GameObject& marker, int) {
  switch (common::placeOnScreen(run(), marker.transform(), 可拾取的物体->transform().position())) {
    case common::Placement::Shown:
      return true;
    case common::Placement::Behind:
      return false;
    case common::Placement::NoCamera:
      if (faults_.first("main camera"))
        common::reportFault(*this, "main camera", "no main camera to place the marker with");
      return true;
  }
  return true;
}

void 文档查看::open() {
  run().time().timeScale = 0;
  common::setActive(*this, 文档内容, "文档内容", true);
  common::setActive(*this, 玩家画布, "玩家画布", false);
  common::setActive(*this, 画布2, "画布2", false);
  全局变量::setLook(run(), false, gameObject().path() + ": " + type().name);
  run().log().debug("翻页");
  notePage();
  // The copy removes itself; the template's own placement is kept.
  if (翻页音效)
    run().instantiate(*翻页音效, nullptr, true);
  else
    common::reportFault(*this, "翻页音效", "翻页音效 is not set: the page turns silently");
}

// The page's text, "纸/正文" under the view, goes into the notebook.
void 文档查看::notePage() {
  qv::Transform* body = 文档内容 ? 文档内容->transform().find(kPageText) : nullptr;
  if (qv::Text* text = body ? body->gameObject().getComponent<qv::Text>() : nullptr)
    notebook::note(*this, text->text, false);
}

void 文档查看::close() {
  // Sets the scale to 1 outright; a different scale from before open is not restored.
  run().time().timeScale = 1;
  common::setActive(*this, 文档内容, "文档内容", false);
  common::setActive(*this, 玩家画布, "玩家画布", true);
  common::setActive(*this, 画布2, "画布2", true);
  全局变量::setLook(run(), true, gameObject().path() + ": " + type().name);
}
