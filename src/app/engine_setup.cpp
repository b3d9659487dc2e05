#include "app/engine_setup.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_preferences.h"
#include "platform/audio/audio_system.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/navmesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "platform/storage/user_folders.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_system.h"

namespace qv {

namespace {

PhysicsSettings physicsSettings(const ProjectSettings& project) {
  PhysicsSettings s;
  s.gravity = project.gravity;
  s.queriesHitTriggers = project.queriesHitTriggers;
  return s;
}

}  // namespace

static_assert(kNavAgentMinRadius == kMinAgentRadius && kNavAgentMaxRadius == kMaxAgentRadius &&
              kNavAgentMinHeight == kMinAgentHeight && kNavAgentMaxHeight == kMaxAgentHeight &&
              kNavMaxCrowdCapacity == kMaxCrowdCapacity);

NavMeshSettings navMeshSettings(const ProjectSettings& project) {
  NavMeshSettings s;
  s.agentRadius = project.navAgent.radius;
  s.agentHeight = project.navAgent.height;
  s.agentClimb = project.navAgent.stepHeight;
  s.agentMaxSlope = project.navAgent.maxSlope;
  s.crowdCapacity = project.navAgent.crowdCapacity;
  s.nearRadius = project.navAgent.nearRadius;
  s.farInterval = project.navAgent.farInterval;
  return s;
}

SceneManager& installEngineSystems(Run& run, ContentLibrary content,
                                   const std::filesystem::path& dataDir,
                                   std::unique_ptr<AudioBackend> speakers) {
  const std::filesystem::path contentDir = content.dir();
  const ProjectSettings project = content.project();
  installUi(run);
  installPhysics(run, physicsSettings(project));
  NavigationSystem& navigation = installNavigation(run, navMeshSettings(project));
  installAnimation(run, contentDir);
  AudioSystem& audio = installAudio(run, contentDir, std::move(speakers));
  // The ears are those of the camera the player sees through, and so is the
  // eye that tells the crowd which agents are near.
  auto viewer = [](Run& r) -> Transform* {
    Camera* camera = mainCamera(r);
    return camera ? &camera->transform() : nullptr;
  };
  audio.setListenerFinder(viewer);
  navigation.setViewerFinder(viewer);
  Storage storage = installStorage(run, UserFolders::resolve(dataDir));
  applyAudioPreferences(audio, readAudioPreferences(storage.preferences));
  // A broken table is reported and the texts it lacks show in the default.
  ContentErrors stringFaults;
  installStrings(run).load(contentDir, stringFaults);
  for (const ContentError& e : stringFaults)
    run.log().error(e.text());
  SceneManager& scenes = installSceneManager(run, std::move(content));
  // The game opens on the first scene of the build list, its title: a scene
  // change that cannot happen goes back there rather than leave the player
  // on a loading screen or in a cut-scene for good.
  scenes.setFallbackScene(0);

  // Baked where the scene is built, so a background load does not stall
  // the frame that activates it.
  NavMeshSettings navSettings = navMeshSettings(project);
  scenes.addPrepareHook(
      [&navigation, navSettings](Scene& scene, const SceneManager::Progress& progress) {
        NavGeometry geometry = collectNavGeometry(scene);
        if (geometry.triangles.empty())
          return;
        navigation.handOver(&scene, bakeNavMesh(geometry, navSettings, nullptr, progress));
      });
  return scenes;
}

}  // namespace qv
