/*
 * Binds the C++ types of the screens and the scene flow to the names content refers to them by.
 * Each Register call pairs one class with one string. A class may be renamed in C++ while its
 * string stays, but a changed string breaks content that still uses the old one.
 */
#include "screens/ScreenTypes.h"

#include "platform/core/TypeRegistry.h"
#include "screens/CanvasHandler.h"
#include "screens/FirstRunHint.h"
#include "screens/FrameRateSettings.h"
#include "screens/GFX.h"
#include "screens/GameOverScreen.h"
#include "screens/MainMenuHandler.h"
#include "screens/PauseScreen.h"
#include "screens/PrivacyPolicyScreen.h"
#include "screens/PursuitMilestone.h"
#include "screens/PursuitNews.h"
#include "screens/Restart.h"
#include "screens/SaveProblemNotice.h"
#include "screens/SceneManagement.h"
#include "screens/SettingsScreen.h"
#include "screens/SplashScreen.h"

namespace ravelmoor {

void RegisterScreenTypes(TypeRegistry& types) {
  types.Register<GFX>("GFX");
  // A plain struct and not a component; it is the element type of the milestones list in
  // PursuitNews.
  types.Register<PursuitMilestone>("PursuitMilestone");
  types.Register<PursuitNews>("PursuitNews");
  types.Register<CanvasHandler>("CanvasHandler");
  types.Register<SplashScreen>("SplashScreen");
  types.Register<SceneManagement>("SceneManagement");
  types.Register<Restart>("Restart");
  types.Register<MainMenuHandler>("MainMenuHandler");
  types.Register<PrivacyPolicyScreen>("PrivacyPolicyScreen");
  types.Register<PauseScreen>("PauseScreen");
  types.Register<GameOverScreen>("GameOverScreen");
  types.Register<SettingsScreen>("SettingsScreen");
  types.Register<FrameRateSettings>("FrameRateSettings");
  types.Register<SaveProblemNotice>("SaveProblemNotice");
  types.Register<FirstRunHint>("FirstRunHint");
}

}  // namespace ravelmoor
