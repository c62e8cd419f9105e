#pragma once

#include <filesystem>
#include <string>

#include "persistence/SaveData.h"
#include "persistence/SaveFileSink.h"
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

// Owns the progress: copies the game state, the two catalogues and the statistics into one
// SaveData record and back, and keeps it through a sink: the save file, or the engine's SaveSink
// while one is set. Lives for the whole application; a later copy destroys itself.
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

  // What the player should be told about the save file (SaveFileSink::ProblemForPlayer).
  const std::string& ProblemForPlayer() const { return file_.ProblemForPlayer(); }

  static void Describe(TypeBuilder<SaveLoad>& type);

 private:
  // The game state, or null with one warning.
  GameManager* GameState();
  // False, with one warning naming the field, while a catalogue is not set.
  bool HasCatalogues();
  SaveSink& Sink();

  bool isLaterCopy_ = false;
  SaveFileSink file_{*this};
};

}  // namespace ravelmoor
