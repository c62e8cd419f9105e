/*
 * Fills the engine's type registry by passing it to each folder's register function in turn, then
 * hands the game's clips to the engine's audio. A folder whose call is left out here has its types
 * unknown to the registry.
 */
#include "app/GameTypes.h"

#include "audio/GameAudioTypes.h"
#include "audio/GameSounds.h"
#include "cameras/CameraTypes.h"
#include "crashes/CrashTypes.h"
#include "game/GameStateTypes.h"
#include "garage/GarageTypes.h"
#include "persistence/PersistenceTypes.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "police/PoliceTypes.h"
#include "replay/ReplayTypes.h"
#include "screens/ScreenTypes.h"
#include "services/ServiceTypes.h"
#include "standins/StandInTypes.h"
#include "vehicles/VehicleTypes.h"

namespace ravelmoor {

void RegisterGameTypes(Engine& engine) {
  // Taken by reference, so that the registrations land in the engine's own registry and not in a
  // copy.
  TypeRegistry& types = engine.GetTypes();
  RegisterGarageTypes(types);
  RegisterScreenTypes(types);
  RegisterGameStateTypes(types);
  RegisterPersistenceTypes(types);
  RegisterGameAudioTypes(types);
  RegisterServiceTypes(types);
  RegisterStandInTypes(types);
  RegisterPoliceTypes(types);
  RegisterCrashTypes(types);
  RegisterReplayTypes(types);
  RegisterVehicleTypes(types);
  RegisterCameraTypes(types);
  engine.GetAudio().UseClips(GameSounds::Clips());
}

}  // namespace ravelmoor
