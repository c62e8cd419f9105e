#pragma once

#include <cstdint>
#include <vector>

#include "persistence/SaveSink.h"

namespace ravelmoor {

class Log;

// The save sink while a replay plays: nothing is saved, and the progress comes from the replay
// (the save file's bytes as they were when its run began) instead of the file.
class ReplaySaveSink : public SaveSink {
 public:
  ReplaySaveSink(Log& log, std::vector<std::uint8_t> recordedSave);

  void Save(const std::function<std::optional<SaveData>()>& record) override;
  std::optional<SaveData> Load() override;

 private:
  Log& log_;
  std::vector<std::uint8_t> recordedSave_;
};

}  // namespace ravelmoor
