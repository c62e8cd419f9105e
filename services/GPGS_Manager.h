#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Button;
class Text;
enum class SignInStatus;

// Signs the player in to the game services whenever its scene is created; the sign-in control
// is usable only after a sign-in has failed.
class GPGS_Manager : public Component {
 public:
  static constexpr const char* kSignInError = "Failed to retrieve Google play games authorization code";

  // The server-side access code: a secret kept in memory only, never logged, shown or saved (so
  // it is no designer field either, and the scene dump leaves it out).
  std::string Token;
  std::string Error;
  Ref<Button> signInButton;
  Ref<Text> statusText;  // optional: tells the player where the sign-in stands

  void Awake() override;
  void PGS_Activate();
  void LoginGooglePlayGames();

  static void Describe(TypeBuilder<GPGS_Manager>& type);

 private:
  void OnSignedIn(SignInStatus status);
  void ShowStatus(const char* text);
};

}  // namespace ravelmoor
