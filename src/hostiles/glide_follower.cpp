#include "hostiles/glide_follower.h"

#include <algorithm>

QV_DEFINE_TYPE(跟踪角色, "跟踪角色", qv::Component)

void 跟踪角色::reflect(qv::TypeBuilder<跟踪角色>& type) {
  type.field("跟踪目标", &跟踪角色::跟踪目标).field("速度", &跟踪角色::速度);
}

void 跟踪角色::update() {
  if (!跟踪目标) {
    common::reportMissing(*this, faults_, "跟踪目标");
    return;
  }
  // Capped at 1: a long frame lands on the target, never past it.
  const float t = std::clamp(速度 * run().time().deltaTime, 0.0f, 1.0f);
  const qv::Vec3 p = transform().position();
  const qv::Vec3 target = 跟踪目标->position();
  transform().setPosition(t >= 1 ? target : p + (target - p) * t);
}
