#pragma once

#include <cstdint>

#include "standins/LocalAdvertising.h"
#include "standins/LocalAnalytics.h"
#include "standins/LocalConsent.h"
#include "standins/LocalGameServices.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

class Engine;

// The outside services the game talks to, one of each for the engine's life. Here they are the
// local stand-ins; a phone build puts the vendors' clients behind the same interfaces.
class OutsideServices {
 public:
  OutsideServices(Engine& engine, ServicesMode mode, std::uint64_t seed);

  // Puts the services in place for this engine (the app does, from --services and --seed).
  static OutsideServices& Install(Engine& engine, ServicesMode mode, std::uint64_t seed);
  // The engine's services; online ones with seed 1 if none were installed.
  static OutsideServices& Of(Engine& engine);

  ConsentService& Consent() { return consent_; }
  AdvertisingService& Advertising() { return advertising_; }
  AnalyticsClient& Analytics() { return analytics_; }
  GameServicesClient& GameServices() { return gameServices_; }

  // The stand-ins themselves, for their own screens (the consent form, the advert panel).
  LocalConsent& LocalConsentService() { return consent_; }
  LocalAdvertising& LocalAdverts() { return advertising_; }
  LocalGameServices& LocalGames() { return gameServices_; }

  ServicesMode Mode() const { return conditions_.Mode(); }

  // The services' playback mode (ServiceConditions::SetReplaying), for as long as a replay plays.
  void SetReplaying(bool replaying) { conditions_.SetReplaying(replaying); }

 private:
  ServiceConditions conditions_;
  LocalConsent consent_;
  LocalAdvertising advertising_;
  LocalAnalytics analytics_;
  LocalGameServices gameServices_;
};

}  // namespace ravelmoor
