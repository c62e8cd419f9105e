#include "standins/OutsideServices.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/host/AppServices.h"

namespace ravelmoor {

// conditions_ is declared first in the class and so is built before the services that keep a
// reference to it.
OutsideServices::OutsideServices(Engine& engine, ServicesMode mode, std::uint64_t seed)
    : conditions_(mode, seed),
      consent_(engine.GetApp().GetPreferences(), engine.GetRemoteWorker(), engine.GetMainThreadQueue(), conditions_),
      advertising_(engine.GetRemoteWorker(), conditions_),
      analytics_(engine.GetRemoteWorker(), engine.GetMainThreadQueue(), engine.GetLog(), conditions_,
                 engine.GetApp().DataFolder()),
      gameServices_(engine.GetRemoteWorker(), engine.GetMainThreadQueue(), engine.GetLog(), conditions_,
                    engine.GetApp().DataFolder()) {}

OutsideServices& OutsideServices::Install(Engine& engine, ServicesMode mode, std::uint64_t seed) {
  return engine.SetExtension(std::make_shared<OutsideServices>(engine, mode, seed));
}

OutsideServices& OutsideServices::Of(Engine& engine) {
  // An Install that chooses another mode belongs before the first call here, which otherwise
  // installs the defaults.
  if (OutsideServices* services = engine.FindExtension<OutsideServices>()) return *services;
  return Install(engine, ServicesMode::Online, 1);
}

}  // namespace ravelmoor
