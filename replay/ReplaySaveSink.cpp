#include "replay/ReplaySaveSink.h"

#include <string>
#include <utility>

#include "persistence/SaveDataCodec.h"
#include "platform/Log.h"

namespace ravelmoor {

ReplaySaveSink::ReplaySaveSink(Log& log, std::vector<std::uint8_t> recordedSave)
    : log_(log), recordedSave_(std::move(recordedSave)) {}

void ReplaySaveSink::Save(const std::function<std::optional<SaveData>()>&) {
  log_.Info("SaveLoad: a replay is playing; nothing is saved");
}

std::optional<SaveData> ReplaySaveSink::Load() {
  if (recordedSave_.empty()) return std::nullopt;
  SaveDecodeResult decoded = SaveDataCodec::Decode(recordedSave_);
  if (!decoded.data) {
    log_.Error("SaveLoad: the replay's progress cannot be read: byte " + std::to_string(decoded.errorOffset) + ": " +
               decoded.error);
    return std::nullopt;
  }
  // The first-run hint is for the player at the wheel, not for someone watching a run again.
  decoded.data->tutorialComplete = true;
  return std::move(decoded.data);
}

}  // namespace ravelmoor
