/*
 * Takes a snapshot of volumes, render settings and graphics choices, and later writes it back over
 * whatever the replayed run left. Preferences are not copied here: Capture tells them to hold
 * changes and PutBack ends that hold, so the two calls belong in pairs.
 */
#include "replay/PlayerSettings.h"

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "platform/render/RenderWorld.h"
#include "screens/GFX.h"

namespace ravelmoor {

PlayerSettings PlayerSettings::Capture(Engine& engine) {
  PlayerSettings kept;
  const AudioMixer& mixer = engine.GetAudio().Mixer();
  // Slot i belongs to channel i of kAudioChannels here and in PutBack, so that list must not
  // outgrow the three slots of volumes_.
  for (std::size_t i = 0; i < kAudioChannels.size(); ++i) kept.volumes_[i] = mixer.Volume(kAudioChannels[i]);
  const RenderSettings& render = engine.GetRender().Settings();
  kept.shadowQuality_ = render.GetShadowQuality();
  kept.shadowDistance_ = render.ShadowDistance();
  kept.resolution_ = render.Resolution();
  if (const GameManager* game = GameManager::instance.Get(); game && game->gfxFile) {
    kept.graphics_ = Graphics{game->gfxFile->shadows, game->gfxFile->resolution};
  }
  engine.GetApp().GetPreferences().HoldChanges();
  return kept;
}

void PlayerSettings::PutBack(Engine& engine) const {
  engine.GetApp().GetPreferences().PutBackHeldChanges();
  AudioMixer& mixer = engine.GetAudio().Mixer();
  for (std::size_t i = 0; i < kAudioChannels.size(); ++i) mixer.SetVolume(kAudioChannels[i], volumes_[i]);
  RenderSettings& render = engine.GetRender().Settings();
  render.SetShadowQuality(shadowQuality_);
  render.SetShadowDistance(shadowDistance_);
  render.PutBackResolution(resolution_);
  // If there was no settings asset at capture, graphics_ is empty and nothing is written, even if
  // an asset exists by now.
  if (GameManager* game = GameManager::instance.Get(); game && game->gfxFile && graphics_) {
    game->gfxFile->shadows = graphics_->shadows;
    game->gfxFile->resolution = graphics_->resolution;
  }
}

}  // namespace ravelmoor
