// libFuzzer target: any bytes as a scene file (or, after a leading 'P' or
// 'A', as a prefab or an asset file). The loader must refuse or build, never
// crash, and a built scene must survive activation and a frame.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/run.h"
#include "platform/scene/scene_loader.h"

namespace {

class FuzzClip : public qv::Asset {
  QV_TYPE(FuzzClip)
 public:
  float length = 0;
  qv::Ref<qv::GameObject> spawn;
};
QV_DEFINE_TYPE(FuzzClip, "FuzzClip", qv::Asset)
void FuzzClip::reflect(qv::TypeBuilder<FuzzClip>& t) {
  t.field("length", &FuzzClip::length).field("spawn", &FuzzClip::spawn);
}

class FuzzProbe : public qv::Component {
  QV_TYPE(FuzzProbe)
 public:
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  qv::Vec2 v2;
  qv::Vec3 v3;
  qv::Color c;
  qv::LayerMask mask;
  qv::Ref<qv::GameObject> object;
  qv::Ref<qv::Transform> place;
  qv::Ref<FuzzProbe> peer;
  qv::Ref<FuzzClip> clip;
  std::vector<qv::Ref<qv::GameObject>> objects;
  std::vector<float> numbers;
  std::vector<bool> flags;
  std::vector<qv::Ref<FuzzClip>> clips;
};
QV_DEFINE_TYPE(FuzzProbe, "P", qv::Component)
void FuzzProbe::reflect(qv::TypeBuilder<FuzzProbe>& t) {
  t.field("i", &FuzzProbe::i)
      .field("f", &FuzzProbe::f)
      .field("b", &FuzzProbe::b)
      .field("s", &FuzzProbe::s)
      .field("v2", &FuzzProbe::v2)
      .field("v3", &FuzzProbe::v3)
      .field("c", &FuzzProbe::c)
      .field("m", &FuzzProbe::mask)
      .field("o", &FuzzProbe::object)
      .field("t", &FuzzProbe::place)
      .field("p", &FuzzProbe::peer)
      .field("a", &FuzzProbe::clip)
      .field("os", &FuzzProbe::objects)
      .field("ns", &FuzzProbe::numbers)
      .field("bs", &FuzzProbe::flags)
      .field("as", &FuzzProbe::clips);
}

struct Environment {
  qv::Registry registry;
  qv::ProjectSettings project;
  qv::AssetStore store;

  Environment() {
    registry.add<FuzzClip>();
    registry.add<FuzzProbe>();
    project.tags.push_back("T");
    qv::ContentErrors errors;
    qv::loadSharedContent(
        registry, project,
        {{"assets/a.json", "a", R"({"assets": [{"type": "FuzzClip", "name": "c"}]})"}},
        {{"prefabs/d.json", "d",
          R"({"components": [{"type": "P", "o": "d/k"}], "children": [{"name": "k"}]})"}},
        store, errors);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Environment env;
  std::string text(reinterpret_cast<const char*>(data), size);
  qv::ContentErrors errors;
  if (!text.empty() && (text[0] == 'P' || text[0] == 'A')) {
    qv::AssetStore store;
    std::vector<qv::ContentFile> files{{"x.json", "x", text.substr(1)}};
    std::vector<qv::ContentFile> none;
    qv::loadSharedContent(env.registry, env.project, text[0] == 'A' ? files : none,
                          text[0] == 'P' ? files : none, store, errors);
    return 0;
  }
  qv::LoadEnvironment load{env.registry, env.project, env.store};
  std::unique_ptr<qv::Scene> scene = qv::buildScene(load, text, "scenes/f.json", "f", 0, errors);
  for (const qv::ContentError& e : errors)
    (void)e.text();
  if (scene) {
    qv::Run run(env.registry, qv::RunOptions{.echoLog = false});
    run.activateScene(std::move(scene));
    run.frame(1.0f / 60);
  }
  return 0;
}
