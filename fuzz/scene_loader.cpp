// libFuzzer target: any bytes as a scene of the game's own content folder,
// read with the game's registry, its prefabs and assets (or, after a leading
// 'P' or 'A', as a prefab or an asset file of it). The loader must refuse or
// build, never crash, and a built scene must survive the engine's systems
// (its navmesh bake, physics, animation, audio, UI, storage) for a few frames.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_loader.h"

namespace {

struct Environment {
  const qv::Registry& registry = qv::gameRegistry();
  qv::ContentLibrary content;
  qv::AssetStore store;
  std::filesystem::path data;

  Environment() {
    qv::ContentErrors errors;
    const char* dir = std::getenv("QV_FUZZ_CONTENT");
    content.open(dir ? dir : QV_SOURCE_DIR "/content", errors);
    content.loadShared(registry, store, errors);
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
    data = ::mkdtemp(pattern.data());
  }
  ~Environment() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// The name the file gives itself, so seeds from the content folder build.
std::string sceneName(const std::string& text) {
  qv::JsonValue root;
  qv::JsonParseError error;
  if (!qv::parseJson(text, root, error))
    return "f";
  const qv::JsonValue* name = root.get("scene");
  return name && name->isString() ? name->string : "f";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Environment env;
  std::string text(reinterpret_cast<const char*>(data), size);
  qv::ContentErrors errors;
  if (!text.empty() && (text[0] == 'P' || text[0] == 'A')) {
    qv::AssetStore store;
    std::vector<qv::ContentFile> files{{"x.json", "x", text.substr(1)}};
    std::vector<qv::ContentFile> none;
    qv::loadSharedContent(env.registry, env.content.project(), text[0] == 'A' ? files : none,
                          text[0] == 'P' ? files : none, store, errors);
    return 0;
  }
  qv::LoadEnvironment load{env.registry, env.content.project(), env.store};
  std::unique_ptr<qv::Scene> scene =
      qv::buildScene(load, text, "scenes/f.json", sceneName(text), 0, errors);
  for (const qv::ContentError& e : errors)
    (void)e.text();
  if (!scene)
    return 0;
  // A fresh data folder each time: what one input saved must not steer the next.
  std::filesystem::remove_all(env.data);
  std::filesystem::create_directory(env.data);
  qv::Run run(env.registry, qv::RunOptions{.fixedDeltaTime = env.content.project().fixedDeltaTime,
                                           .echoLog = false});
  run.trace().setKeep(false);
  qv::SceneManager& scenes = qv::installEngineSystems(run, env.content, env.data);
  scenes.setDeterministic(true);
  scenes.activateNow(std::move(scene));
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  return 0;
}
