#include "settings/quality_material.h"

#include "common/fault.h"
#include "platform/render/mesh_renderer.h"
#include "settings/quality_presets.h"

QV_DEFINE_TYPE(初始化材质, "初始化材质", qv::Component)

void 初始化材质::reflect(qv::TypeBuilder<初始化材质>& type) {
  type.field("材质", &初始化材质::材质);
}

void 初始化材质::awake() {
  if (settings::storedQuality(run()) == settings::kLowQuality)
    return;
  // Inactive ones count: on load the children are not yet active themselves.
  auto* renderer = gameObject().getComponentInChildren<qv::MeshRenderer>(/*includeInactive=*/true);
  if (!renderer)
    return;
  if (材质)
    renderer->material = 材质.get();
  else
    common::reportMissing(*this, "材质");
}
