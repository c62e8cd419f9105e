#pragma once

#include <functional>
#include <optional>

#include "persistence/SaveData.h"

namespace ravelmoor {

// Where SaveLoad keeps the progress and finds it again. The save file is the normal one
// (SaveFileSink); one set as the engine's SaveSink extension takes its place while it is there,
// as a replay's does.
class SaveSink {
 public:
  virtual ~SaveSink() = default;
  // Keeps the record `record` makes, which makes none while there is nothing to save (no game
  // state, cheat mode); a sink that keeps nothing need not ask for it.
  virtual void Save(const std::function<std::optional<SaveData>()>& record) = 0;
  // The progress to go on from, or none: the state stays as it is.
  virtual std::optional<SaveData> Load() = 0;
};

}  // namespace ravelmoor
