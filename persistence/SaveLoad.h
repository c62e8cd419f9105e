#pragma once

#include <filesystem>
#include <string>

#include "persistence/SaveData.h"
#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class GameManager;
struct AchievementData;
struct EnviornmentData;
struct GFX;
struct PlayerData;

// Owns the save file: copies the game state, the two catalogues and the statistics into one
// SaveData record and back. Lives for the whole application; a later copy destroys itself.
class SaveLoad : public Component {
 public:
  inline static SingletonSlot<SaveLoad> instance;

  // The same assets the game state holds.
  PlayerData* playerData = nullptr;
  GFX* gfxFile = nullptr;  // graphics settings are not part of the save file
  EnviornmentData* enviornmentData = nullptr;
  AchievementData* achievementData = nullptr;

  void Awake() override;
  void Start() override;

  // Nothing of these happens while cheat mode is on.
  void Save();
  void Load();
  // Erases the file and the preferences and resets the state to a new game's; the next save
  // writes the reset state.
  void Delete();
  void ResetData();

  // The record that a save would write now.
  SaveData MakeRecord(const GameManager& game) const;
  // Copies a record into the state; arrays and catalogues are matched over their common length.
  void ApplyRecord(const SaveData& record, GameManager& game);

  // The data folder followed by "/Ravelmoor.dat".
  std::filesystem::path FilePath() const;

  // What the player should be told about their progress, as sentences for a label: that the
  // file could not be read (and where it was kept), or that the last save failed; empty when
  // there is nothing to tell. A read problem stays until a file loads; a save problem until a
  // save succeeds.
  const std::string& ProblemForPlayer() const { return problemForPlayer_; }

  static void Describe(TypeBuilder<SaveLoad>& type);

 private:
  // The game state, or null with one warning.
  GameManager* GameState();
  // False, with one warning naming the field, while a catalogue is not set.
  bool HasCatalogues();
  void LoadRecordedProgress();

  void SetReadProblem(std::string sentence);
  void SetSaveProblem(std::string sentence);
  void JoinProblems();

  bool isLaterCopy_ = false;
  std::string readProblem_;
  std::string saveProblem_;
  std::string problemForPlayer_;
};

}  // namespace ravelmoor
