#include "screens/SceneManagement.h"

#include "platform/AppServices.h"
#include "platform/Engine.h"
#include "platform/TypeBuilder.h"
#include "platform/World.h"

namespace ravelmoor {

void SceneManagement::PlayButtonDelay() { GetWorld().LoadScene("GameScene"); }

void SceneManagement::Garage() { GetWorld().LoadScene("Garage"); }

void SceneManagement::Exit() { GetEngine().GetApp().Quit(); }

void SceneManagement::LoadCustomScene(const std::string& sceneName) { GetWorld().LoadScene(sceneName); }

void SceneManagement::LoadCustomSceneWithDealy(const std::string& sceneName) {
  StartRoutine("DelayScene", DelayScene(sceneName));
}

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
