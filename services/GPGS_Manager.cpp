/*
 * Signs in to the game services as soon as the component awakes, shows the progress in a label,
 * and then asks for a server access code. Both answers arrive through callbacks that post to the
 * main thread, where a shared Ref is resolved to find out whether the component still exists.
 * Activate runs before Authenticate, and the access code is requested only after a successful
 * sign-in.
 */
#include "services/GPGS_Manager.h"

#include <memory>
#include <utility>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void GPGS_Manager::Awake() { PGS_Activate(); }

void GPGS_Manager::PGS_Activate() {
  OutsideServices::Of(GetEngine()).GameServices().Activate();
  LoginGooglePlayGames();
}

void GPGS_Manager::LoginGooglePlayGames() {
  ShowStatus("Signing in...");
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  // The reference is made, read and let go on the main thread; the services' thread only passes
  // it on. The scene, and this component with it, may be gone by the time the answer comes.
  auto self = std::make_shared<Ref<GPGS_Manager>>(this);
  OutsideServices::Of(GetEngine())
      .GameServices()
      .Authenticate([&mainThread, self = std::move(self)](SignInStatus status) mutable {
        // self is moved on, not copied, so the callback keeps no share and the last one is
        // released with the posted work.
        mainThread.Post([self = std::move(self), status] {
          if (GPGS_Manager* manager = self->Get()) manager->OnSignedIn(status);
        });
      });
}

void GPGS_Manager::OnSignedIn(SignInStatus status) {
  // Every status but Success stores the same Error and frees the button for another try; Canceled
  // differs only in the text shown.
  if (status != SignInStatus::Success) {
    Error = kSignInError;
    GetLog().Info("Login Unsuccessful");
    if (Button* button = signInButton.Get()) button->interactable = true;
    ShowStatus(status == SignInStatus::Canceled ? "Sign-in cancelled" : "Not signed in");
    return;
  }
  GetLog().Info("Login with Google Play games successful.");
  if (Button* button = signInButton.Get()) button->interactable = false;
  ShowStatus("Signed in");
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  auto self = std::make_shared<Ref<GPGS_Manager>>(this);
  OutsideServices::Of(GetEngine())
      .GameServices()
      .RequestServerSideAccess(true, [&mainThread, self = std::move(self)](std::string code) mutable {
        mainThread.Post([self = std::move(self), code = std::move(code)]() mutable {
          if (GPGS_Manager* manager = self->Get()) manager->Token = std::move(code);
        });
      });
  // Set without waiting for the access code, so Token can still be empty while gpgsActivate is
  // already true.
  if (GameManager* game = GameManager::instance.Get()) game->gpgsActivate = true;
}

void GPGS_Manager::ShowStatus(const char* text) {
  if (Text* label = statusText.Get()) label->text = text;
}

void GPGS_Manager::Describe(TypeBuilder<GPGS_Manager>& type) {
  type.Field("Error", &GPGS_Manager::Error)
      .Field("signInButton", &GPGS_Manager::signInButton)
      .Field("statusText", &GPGS_Manager::statusText);
  type.Method("PGS_Activate", &GPGS_Manager::PGS_Activate)
      .Method("LoginGooglePlayGames", &GPGS_Manager::LoginGooglePlayGames);
}

}  // namespace ravelmoor
