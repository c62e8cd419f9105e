/*
 * Moves progress between the running game and a SaveData record, and hands that record to a sink
 * or takes it from one. The first instance to wake registers itself, survives scene changes and
 * loads in Start. Save and Load both pick the sink at the time of the call, while Delete goes
 * straight to the save file and then puts the state back to starting values. The catalogue
 * pointers may be null: the copying code checks each before use, so a missing one costs only its
 * own part of the record.
 */
#include "persistence/SaveLoad.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "persistence/SaveFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "screens/GFX.h"

namespace ravelmoor {
namespace {

// Makes one array out of one member of all entries, in catalogue order. Position is the only link
// between a saved value and its entry, so reordering a catalogue would give old values to other
// entries. The caller has to name Value, since it appears only in the return type and cannot be
// deduced.
template <class Entry, class Value, class Member>
std::vector<Value> Column(const std::vector<Entry>& entries, Member member) {
  std::vector<Value> values;
  values.reserve(entries.size());
  for (const Entry& entry : entries) values.push_back(entry.*member);
  return values;
}

// Element i goes to entry i over the length both have: extra entries keep their values and
// extra elements are ignored. An absent array changes nothing.
template <class Entry, class Value, class Member>
void CopyColumn(const std::optional<std::vector<Value>>& values, std::vector<Entry>& entries, Member member) {
  if (!values) return;
  // With three saved values and five entries, common is 3: entries 0 to 2 are written, and 3 and 4
  // keep what they had.
  const std::size_t common = std::min(values->size(), entries.size());
  for (std::size_t i = 0; i < common; ++i) entries[i].*member = (*values)[i];
}

}  // namespace

// Registration decides which copy stays: the one that finds the slot vacant is kept across scene
// loads, and one that finds it taken asks the world to destroy its object.
void SaveLoad::Awake() {
  if (!instance.RegisterIfVacant(*this)) {
    // Start tests this flag, so a copy on its way out does not load the file over progress already
    // in play.
    isLaterCopy_ = true;
    GetWorld().Destroy(Object());
    return;
  }
  GetWorld().DontDestroyOnLoad(Object());
}

void SaveLoad::Start() {
  if (!isLaterCopy_) Load();
}

std::filesystem::path SaveLoad::FilePath() const {
  return GetEngine().GetApp().DataFolder().string() + "/Ravelmoor.dat";
}

GameManager* SaveLoad::GameState() {
  if (GameManager* game = GameManager::instance.Get()) return game;
  GetLog().WarningOnce("SaveLoad.gameState",
                       "SaveLoad: no GameManager in the application, so there is nothing to save or load; add one");
  return nullptr;
}

// Finds the first unset field in the order tested, so one call names at most one. The field is
// part of the warning's key: once playerData has been reported and set, a missing enviornmentData
// still gets its own warning. Callers in this class use it for the warning alone and go on without
// looking at the result.
bool SaveLoad::HasCatalogues() {
  const char* missing = !playerData        ? "playerData"
                        : !enviornmentData ? "enviornmentData"
                        : !achievementData ? "achievementData"
                                           : nullptr;
  if (!missing) return true;
  GetLog().WarningOnce(std::string("SaveLoad.") + missing,
                       "SaveLoad on " + Object().Path() + ": " + missing +
                           " is not set; give it the same data asset as the GameManager");
  return false;
}

// Only reads the state. ApplyRecord is its mirror, so a value added to one needs its partner in
// the other, or it would be saved and not restored. Some pairs differ in name, such as
// numberOfVehiclesUnlocked and numberOfCarsUnlocked.
SaveData SaveLoad::MakeRecord(const GameManager& game) const {
  SaveData record;
  record.policyAccepted = game.policyAccepted;
  record.adCounter = game.adCounter;
  record.currency = game.totalCurrency;
  record.modifyCoupon = game.modifyCoupon;
  record.gemCount = game.gemCount;
  record.selectedGameMusic = game.selectedGameMusic;
  record.highestScore = game.highestScore;
  record.adTimer = game.adTimer;
  record.thirdPersonCamera = game.thirdPersonCamera;
  record.tutorialComplete = game.tutorialComplete;
  // Without this catalogue the counters keep SaveData's own defaults and the array stays absent,
  // which CopyColumn later takes as no change. The same holds for the arrays of the two catalogues
  // below.
  if (achievementData) {
    record.numberOfVehiclesUnlocked = achievementData->numberOfCarsUnlocked;
    record.numberOfEnvUnlocked = achievementData->numberOfEnvUnlocked;
    record.numberOfPoliceCarsDestroyed = achievementData->policeCarsDestroyed;
    record.numberOfPoliceVansDestroyed = achievementData->policeVansDestroyed;
    record.achieved = Column<Achievement, bool>(achievementData->achievements, &Achievement::complete);
  }
  if (playerData) {
    const std::vector<Players>& vehicles = playerData->players;
    record.purchased = Column<Players, bool>(vehicles, &Players::purchased);
    record.carPrimaryColor = Column<Players, std::int32_t>(vehicles, &Players::primaryColorCode);
    record.carSecondaryColor = Column<Players, std::int32_t>(vehicles, &Players::secondaryColorCode);
    record.selected = Column<Players, bool>(vehicles, &Players::selected);
  }
  if (enviornmentData) {
    record.envPurchased = Column<Environments, bool>(enviornmentData->enviornments, &Environments::purchased);
    record.selectedEnv = Column<Environments, bool>(enviornmentData->enviornments, &Environments::selected);
  }
  return record;
}

// The single values are overwritten whatever they were, while the arrays go through CopyColumn and
// may cover only part of a catalogue. The record is taken as it is; no value is checked against a
// range here.
void SaveLoad::ApplyRecord(const SaveData& record, GameManager& game) {
  game.policyAccepted = record.policyAccepted;
  game.selectedGameMusic = record.selectedGameMusic;
  game.highestScore = record.highestScore;
  game.adCounter = record.adCounter;
  game.adTimer = record.adTimer;
  game.thirdPersonCamera = record.thirdPersonCamera;
  game.tutorialComplete = record.tutorialComplete;
  game.totalCurrency = record.currency;
  game.modifyCoupon = record.modifyCoupon;
  game.gemCount = record.gemCount;
  if (achievementData) {
    achievementData->numberOfCarsUnlocked = record.numberOfVehiclesUnlocked;
    achievementData->numberOfEnvUnlocked = record.numberOfEnvUnlocked;
    achievementData->policeCarsDestroyed = record.numberOfPoliceCarsDestroyed;
    achievementData->policeVansDestroyed = record.numberOfPoliceVansDestroyed;
  }
  if (playerData) {
    CopyColumn(record.purchased, playerData->players, &Players::purchased);
    CopyColumn(record.selected, playerData->players, &Players::selected);
  }
  if (enviornmentData) {
    CopyColumn(record.envPurchased, enviornmentData->enviornments, &Environments::purchased);
    CopyColumn(record.selectedEnv, enviornmentData->enviornments, &Environments::selected);
  }
  if (playerData) {
    CopyColumn(record.carPrimaryColor, playerData->players, &Players::primaryColorCode);
    CopyColumn(record.carSecondaryColor, playerData->players, &Players::secondaryColorCode);
  }
  if (achievementData) CopyColumn(record.achieved, achievementData->achievements, &Achievement::complete);
}

// Looked up afresh at each call, so setting or removing the engine's extension takes effect at the
// next save or load.
SaveSink& SaveLoad::Sink() {
  if (SaveSink* installed = GetEngine().FindExtension<SaveSink>()) return *installed;
  return file_;
}

void SaveLoad::Save() {
  // The checks sit inside the function handed over, so they run only if the sink asks for a
  // record. It holds this object's pointer and must not be called after the object is gone.
  Sink().Save([this]() -> std::optional<SaveData> {
    GameManager* game = GameState();
    if (!game || game->cheatModeActivted) return std::nullopt;
    HasCatalogues();
    return MakeRecord(*game);
  });
}

void SaveLoad::Load() {
  // Unlike in Save, the checks come before the sink is used: in cheat mode, or without a game
  // state, nothing is read at all.
  GameManager* game = GameState();
  if (!game || game->cheatModeActivted) return;
  HasCatalogues();
  // An empty result leaves the state untouched.
  if (const std::optional<SaveData> record = Sink().Load()) ApplyRecord(*record, *game);
}

void SaveLoad::Delete() {
  const std::string failure = SaveFile(FilePath()).Remove();
  // A file that could not be removed is logged, but the state and the preferences are still reset.
  if (!failure.empty()) GetLog().Error("SaveLoad: the save file was not deleted: " + failure);
  ResetData();
  GetEngine().GetApp().GetPreferences().DeleteAll();
  GetLog().Info("Binary File Deleted and saved");
}

// Works on what is there: without a game state the catalogues are still reset, and a null
// catalogue is passed over. It changes memory only; nothing is written until a save.
void SaveLoad::ResetData() {
  if (GameManager* game = GameState()) {
    game->totalCurrency = 0;
    game->modifyCoupon = 0;
    game->gemCount = 0;
    game->adCounter = 0;
    game->adTimer = 300;
    game->policyAccepted = false;
    game->highestScore = 0;
    game->selectedGameMusic = 0;
    game->thirdPersonCamera = false;
    game->tutorialComplete = false;
  }
  HasCatalogues();
  if (achievementData) {
    achievementData->policeCarsDestroyed = 0;
    achievementData->policeVansDestroyed = 0;
    achievementData->numberOfCarsUnlocked = 1;
    achievementData->numberOfEnvUnlocked = 1;
  }
  if (playerData) {
    std::vector<Players>& vehicles = playerData->players;
    // The first vehicle is owned and selected and the rest are neither, which agrees with the
    // count of 1 set above. With three vehicles, purchased becomes true, false, false.
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      vehicles[i].purchased = i == 0;
      vehicles[i].selected = i == 0;
    }
  }
  if (enviornmentData) {
    std::vector<Environments>& environments = enviornmentData->enviornments;
    for (std::size_t i = 1; i < environments.size(); ++i) {
      environments[i].purchased = false;
      environments[i].selected = false;
    }
  }
  if (playerData) {
    std::vector<Players>& vehicles = playerData->players;
    // Each vehicle carries its own default colours, so the reset needs no outside table. carId is
    // set to the vehicle's position in the list.
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      vehicles[i].primaryColorCode = vehicles[i].defaultPrimaryColor;
      vehicles[i].secondaryColorCode = vehicles[i].defaultSecondaryColor;
      vehicles[i].carId = static_cast<int>(i);
    }
  }
}

// The text names stand apart from the C++ names, so renaming a member does not rename it here.
// HasCatalogues uses the same field names in its warnings.
void SaveLoad::Describe(TypeBuilder<SaveLoad>& type) {
  type.Field("playerData", &SaveLoad::playerData)
      .Field("gfxFile", &SaveLoad::gfxFile)
      .Field("enviornmentData", &SaveLoad::enviornmentData)
      .Field("achievementData", &SaveLoad::achievementData);
  type.Method("Save", &SaveLoad::Save)
      .Method("Load", &SaveLoad::Load)
      .Method("Delete", &SaveLoad::Delete)
      .Method("ResetData", &SaveLoad::ResetData);
}

}  // namespace ravelmoor
