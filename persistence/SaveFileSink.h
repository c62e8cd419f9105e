#pragma once

#include <filesystem>
#include <string>

#include "persistence/SaveSink.h"

namespace ravelmoor {

class SaveLoad;

// The save file in the data folder, with what the player should be told about it: a file that
// could not be read (and where it was kept), or a save that failed.
class SaveFileSink : public SaveSink {
 public:
  explicit SaveFileSink(const SaveLoad& owner) : owner_(owner) {}
  SaveFileSink(const SaveFileSink&) = delete;
  SaveFileSink& operator=(const SaveFileSink&) = delete;

  void Save(const std::function<std::optional<SaveData>()>& record) override;
  std::optional<SaveData> Load() override;

  // As sentences for a label, empty when there is nothing to tell. A read problem stays until a
  // file loads; a save problem until a save succeeds.
  const std::string& ProblemForPlayer() const { return problemForPlayer_; }

 private:
  void SetReadProblem(std::string sentence);
  void SetSaveProblem(std::string sentence);
  void JoinProblems();

  const SaveLoad& owner_;  // its data folder and its log
  std::string readProblem_;
  std::string saveProblem_;
  std::string problemForPlayer_;
};

}  // namespace ravelmoor
