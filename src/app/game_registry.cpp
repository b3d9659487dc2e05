#include "app/game_registry.h"

#include "app/engine_setup.h"
#include "app/pause_menu.h"
#include "app/portrait_notice.h"

#include "flow/flow_lint.h"
#include "flow/register_types.h"
#include "hostiles/hostiles_lint.h"
#include "hostiles/hostiles_load_checks.h"
#include "hostiles/register_types.h"
#include "items/items_lint.h"
#include "items/register_types.h"
#include "minigame/minigame_lint.h"
#include "minigame/minigame_load_checks.h"
#include "minigame/register_types.h"
#include "platform/input/haptics.h"
#include "player/player_load_checks.h"
#include "player/register_types.h"
#include "settings/captions.h"
#include "settings/quality_presets.h"
#include "settings/reduced_flashing.h"
#include "settings/register_types.h"
#include "settings/run_settings.h"
#include "settings/settings_lint.h"
#include "settings/settings_readout.h"
#include "story/register_types.h"
#include "story/story_lint.h"

#include "platform/animation/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/input/register_types.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/action_binding.h"
#include "platform/ui/register_types.h"

// One include and one line per module below: that is all a module needs to
// be known to scenes, buttons, the runner and the linter.

namespace qv {

const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerInputTypes(r);
    registerUiTypes(r);
    registerPhysicsTypes(r);
    registerNavigationTypes(r);
    registerRenderTypes(r);
    registerAnimationTypes(r);
    registerAudioTypes(r);
    registerFlowTypes(r);
    registerPlayerTypes(r);
    registerItemsTypes(r);
    registerMinigameTypes(r);
    registerHostilesTypes(r);
    registerStoryTypes(r);
    registerSettingsTypes(r);
    r.add<PauseMenu>();
    return r;
  }();
  return registry;
}

void addGameLintChecks(LintChecks& checks, const std::filesystem::path& contentDir) {
  addFlowLintChecks(checks);
  addItemsLintChecks(checks);
  addMinigameLintChecks(checks);
  addHostilesLintChecks(checks);
  addStoryLintChecks(checks);
  addSettingsLintChecks(checks, contentDir);
}

void installGameSystems(Run& run) {
  settings::installQualityPresets(run);
  settings::installReducedFlashing(run);
  installHaptics(run);
  settings::installCaptions(run);
  settings::installSettingsReadout(run);
  settings::applyRunSettings(run);
  installPauseControl(run);
  installPortraitNotice(run);
}

void addGameSceneChecks(ContentLibrary& content) {
  // A button bound to an action no component offers would fail silently
  // when pressed: refuse the scene instead.
  content.addSceneCheck([](const Registry& registry, const Scene& scene, const std::string& file,
                           ContentErrors& errors) {
    std::vector<BindingFault> faults;
    for (const auto& root : scene.roots())
      checkUiBindings(registry, *root, faults);
    for (BindingFault& f : faults)
      errors.push_back({file, std::move(f.path), std::move(f.field), 0, std::move(f.message)});
  });
  // An animator parameter or state a component names must be in its
  // controller, which the content load has already read.
  content.addSceneCheck(
      [](const Registry&, const Scene& scene, const std::string& file, ContentErrors& errors) {
        static const LintChecks checks = [] {
          LintChecks c;
          addPlayerLoadChecks(c);
          addItemsLoadChecks(c);
          addMinigameLoadChecks(c);
          addHostilesLoadChecks(c);
          return c;
        }();
        for (const auto& root : scene.roots())
          checks.checkTree(*root, file, errors);
      });
  // A clip a character's animator state plays must be in its model.
  content.addSceneCheck(
      [](const Registry&, const Scene& scene, const std::string& file, ContentErrors& errors) {
        for (const auto& root : scene.roots())
          checkSkinnedClips(*root, file, errors);
      });
  // A level past the navmesh grid (a stray collider kilometres out, a
  // coordinate that is not finite) would exhaust memory in the bake.
  content.addSceneCheck([settings = navMeshSettings(content.project())](
                            const Registry&, const Scene& scene, const std::string& file,
                            ContentErrors& errors) {
    if (auto fault = checkNavBounds(scene, settings))
      errors.push_back({file, fault->object->path(), "", 0, "navigation: " + fault->message});
    for (NavAgentFault& f : checkNavAgents(scene, settings))
      errors.push_back({file, f.object->path(), f.field.empty() ? "" : "NavMeshAgent." + f.field, 0,
                        "navigation: " + std::move(f.message)});
  });
}

}  // namespace qv
