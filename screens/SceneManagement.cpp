/*
 * Turns menu and pause controls into scene loads. Play picks the scene of the chosen place, the
 * garage and named-scene methods load at once, and the delayed variant runs as a routine that
 * waits before loading. Exit goes to the application service instead of loading a scene.
 */
#include "screens/SceneManagement.h"

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayedPlace.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"

namespace ravelmoor {

// The place last started from the environment screen, also after a relaunch, which leaves
// selectedEnv at 0; the town when none is selected or its scene is missing.
void SceneManagement::PlayButtonDelay() {
  // Stays in force when there is no game manager, no place data or no chosen place.
  std::string scene = "GameScene";
  GameManager* game = GameManager::instance.Get();
  if (game && game->envData) {
    if (const std::optional<int> chosen = PlayedPlace::Chosen(*game->envData, GetEngine().GetContent())) {
      // Stored back so that selectedEnv agrees with the scene about to load.
      game->selectedEnv = *chosen;
      scene = game->envData->enviornments[static_cast<std::size_t>(*chosen)].sceneToLoad;
    }
  }
  GetWorld().LoadScene(scene);
}

void SceneManagement::Garage() { GetWorld().LoadScene("Garage"); }

void SceneManagement::Exit() { GetEngine().GetApp().Quit(); }

void SceneManagement::LoadCustomScene(const std::string& sceneName) { GetWorld().LoadScene(sceneName); }

void SceneManagement::LoadCustomSceneWithDealy(const std::string& sceneName) {
  StartRoutine("DelayScene", DelayScene(sceneName));
}

// The name is taken by value because the routine outlives the call; a reference could dangle by
// the end of the wait.
Routine SceneManagement::DelayScene(std::string sceneName) {
  co_await WaitSeconds{0.75};
  GetWorld().LoadScene(sceneName);
}

void SceneManagement::Describe(TypeBuilder<SceneManagement>& type) {
  type.Method("PlayButton", &SceneManagement::PlayButton)
      .Method("PlayButtonDelay", &SceneManagement::PlayButtonDelay)
      .Method("Garage", &SceneManagement::Garage)
      .Method("Exit", &SceneManagement::Exit)
      .Method("LoadCustomScene", &SceneManagement::LoadCustomScene)
      .Method("LoadCustomSceneWithDealy", &SceneManagement::LoadCustomSceneWithDealy);
}

}  // namespace ravelmoor
