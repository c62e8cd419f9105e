/*
 * Switches the running engine into playback and out again by flipping the same parts both ways:
 * the app's playback state, the outside services, the main thread queue, the save sink and the
 * player's settings. A Begin needs its End, which is what gives the settings back.
 */
#include "replay/PlaybackMode.h"

#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/host/AppServices.h"
#include "platform/threads/MainThreadQueue.h"
#include "replay/PlayerSettings.h"
#include "replay/ReplaySaveSink.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void PlaybackMode::Begin(Engine& engine, std::vector<std::uint8_t> recordedSave) {
  engine.GetApp().BeginPlayback();
  OutsideServices::Of(engine).SetReplaying(true);
  engine.GetMainThreadQueue().Hold(true);
  engine.SetExtension<SaveSink>(std::make_shared<ReplaySaveSink>(engine.GetLog(), std::move(recordedSave)));
  // A second Begin before End keeps the first capture, since by then the settings may be the
  // replayed run's.
  if (!engine.FindExtension<PlayerSettings>()) {
    engine.SetExtension(std::make_shared<PlayerSettings>(PlayerSettings::Capture(engine)));
  }
}

void PlaybackMode::End(Engine& engine) {
  engine.GetApp().EndPlayback();
  OutsideServices::Of(engine).SetReplaying(false);
  engine.GetMainThreadQueue().Hold(false);
  engine.RemoveExtension<SaveSink>();
  if (const PlayerSettings* kept = engine.FindExtension<PlayerSettings>()) {
    kept->PutBack(engine);
    engine.RemoveExtension<PlayerSettings>();
  }
}

bool PlaybackMode::IsOn(Engine& engine) { return engine.GetApp().IsPlayback(); }

}  // namespace ravelmoor
