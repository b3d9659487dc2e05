/*
 * Eases the camera's local position and right vector toward their targets while a timer runs up to
 * the death screen. The glide and the wait are independent: the screen opens at 等待时间 even if the
 * camera has not arrived.
 */
#include "player/death_camera.h"

#include "common/fault.h"
#include "common/screen.h"

QV_DEFINE_TYPE(死亡摄像机, "死亡摄像机", qv::Component)

void 死亡摄像机::reflect(qv::TypeBuilder<死亡摄像机>& type) {
  type.field("速度", &死亡摄像机::速度)
      .field("旋转", &死亡摄像机::旋转)
      .field("位置", &死亡摄像机::位置)
      .field("复活机制", &死亡摄像机::复活机制)
      .field("等待时间", &死亡摄像机::等待时间)
      .field("时间", &死亡摄像机::时间)
      .field("后处理", &死亡摄像机::后处理);
}

void 死亡摄像机::start() {
  时间 = 0;
}

void 死亡摄像机::update() {
  const float dt = run().time().deltaTime;
  if (后处理)
    后处理->setActive(true);
  else
    common::reportMissing(*this, faults_, "后处理");

  transform().setLocalPosition(qv::glideStep(transform().localPosition(), 位置, 速度, dt));

  const qv::Vec3 right = transform().right();
  const qv::Vec3 newRight = qv::glideStep(right, 旋转, 速度, dt);
  // Leaves the rotation alone once a step no longer changes the vector.
  if (!(newRight == right))
    transform().setRight(newRight);

  时间 += dt;
  // Stays true after the wait, so the request is repeated each frame.
  if (时间 >= 等待时间) {
    if (复活机制)
      common::openDeathScreen(*复活机制, "death camera");
    else
      common::reportMissing(*this, faults_, "复活机制");
  }
}
