/*
 * Keeps the in-game HUD in step with the run and carries out its buttons. Start sets the captions,
 * remembers the place's headline and starts a repeating FakeUpdate, which reads GameManager,
 * LevelManager and PoliceSpawner and passes the values on to the labels, the heat meter, the tier
 * display and the news. The button methods change the shared game state or call the camera and
 * music components, and the two switches redo their caption at once instead of waiting for a
 * refresh. Most text goes through SetLabel, which writes only what has changed and reports a
 * missing label once.
 */
#include "screens/CanvasHandler.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "audio/MusicController.h"
#include "cameras/GamePlayCameraSwitch.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayedPlace.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "police/PoliceSpawner.h"
#include "screens/PursuitNews.h"

namespace ravelmoor {
namespace {

// "Prefix" followed by the whole number, built on the stack: the refresh allocates nothing.
struct NumberLabel {
  char buffer[48];
  std::string_view text;

  // A prefix is cut at 24 characters, which leaves 24 for the number; the longest long long takes
  // 20 with its sign. "Cash : " and 250 give the ten characters "Cash : 250", with no terminating
  // zero.
  NumberLabel(std::string_view prefix, long long value) {
    const std::size_t length = prefix.copy(buffer, sizeof(buffer) - 24);
    const auto end = std::to_chars(buffer + length, buffer + sizeof(buffer), value).ptr;
    text = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  }
  // `text` points into this object's own buffer.
  NumberLabel(const NumberLabel&) = delete;
  NumberLabel& operator=(const NumberLabel&) = delete;
};

// "Name AT 12.5": the next tier and the heat it begins at, built on the stack.
struct ThresholdLabel {
  char buffer[64];
  std::string_view text;

  // The name is cut at 40 characters and " AT " takes four, leaving 20 for the heat. to_chars
  // writes the shortest form that reads back as the same float, so 30.0 shows as "30" and 12.5 as
  // "12.5".
  ThresholdLabel(std::string_view name, float heat) {
    std::size_t length = name.copy(buffer, sizeof(buffer) - 24);
    length += std::string_view(" AT ").copy(buffer + length, 4);
    const auto end = std::to_chars(buffer + length, buffer + sizeof(buffer), heat).ptr;
    text = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  }
  ThresholdLabel(const ThresholdLabel&) = delete;
  ThresholdLabel& operator=(const ThresholdLabel&) = delete;
};

}  // namespace

void CanvasHandler::Start() {
  if (currencyText) currencyTextAnim = currencyText->GetComponent<Animator>();
  // The method is given by name and has to match the one registered in Describe. Its first call
  // comes after one interval, not at once.
  InvokeRepeating("FakeUpdate", kRefreshSeconds, kRefreshSeconds);
  // The captions are right from the first frame, not from the first refresh.
  UpdateCameraButtonText();
  UpdateSongText();
  ShowHeadline();
  // Taken after ShowHeadline, so it holds the place's own headline where there is one; ShowNews
  // goes back to this text between milestones.
  if (const Text* headline = newsHeadline.Get()) placeHeadline_ = headline->text;
  if (pursuitNews) {
    // Written as a negation so that a NaN is caught as well.
    if (!(pursuitNews->secondsShown > 0)) {
      GetLog().Warning("CanvasHandler on " + Object().Path() + ": " + pursuitNews->AssetName() +
                       ".secondsShown is not above 0, so each headline shows for one refresh; give it the seconds "
                       "a headline stays up, e.g. 4");
    }
    ticker_.Begin(*pursuitNews, kRefreshSeconds);
    // Sized once for every text the tab will hold, so that no refresh allocates.
    if (Text* headline = newsHeadline.Get()) {
      headline->text.reserve(std::max(ticker_.LongestHeadline(), placeHeadline_.size()));
    }
  }
  if ((tierText || nextTierText) && tierNames.size() < 3) {
    GetLog().Warning("CanvasHandler on " + Object().Path() +
                     ": tierNames has no name for every tier; give it three: cars, vans and the top tier");
  }
  const LevelManager* run = LevelManager::Instance.Get();
  // Puts the mark where the meter's fill will stand when vans begin, as both use heat divided by
  // maxHeat: a threshold of 30 out of 100 gives 0.3. A maxHeat of zero leaves the mark where the
  // scene has it.
  if (RectTransform* mark = tierMark.Get(); mark && run && run->maxHeat > 0) {
    mark->anchorMin.x = mark->anchorMax.x = PoliceSpawner::TierHeat(VehicleType::Van, run->maxHeat) / run->maxHeat;
  }
}

// The place whose scene this is; in a scene no place names, the last selected entry, and with
// none selected the scene's own text stays.
void CanvasHandler::ShowHeadline() {
  const GameManager* game = GameManager::instance.Get();
  const EnviornmentData* catalogue = game ? game->envData : nullptr;
  if (!catalogue) {
    GetLog().WarningOnce("CanvasHandler.envData",
                         "CanvasHandler: no environment catalogue on the GameManager; the news keeps its scene text");
    return;
  }
  if (const Environments* played = PlayedPlace::OfScene(*catalogue, GetWorld().ActiveSceneName(), game->selectedEnv)) {
    SetLabel(newsHeadline, "newsHeadline", played->headline);
    return;
  }
  for (const Environments& entry : catalogue->enviornments) {
    if (entry.selected) SetLabel(newsHeadline, "newsHeadline", entry.headline);
  }
}

void CanvasHandler::FakeUpdate() {
  UpdateCameraButtonText();
  UpdateSongText();
  const GameManager* game = GameManager::instance.Get();
  // Once the player is dead the score, cash, heat and news stay as last shown; only the camera and
  // song captions above go on refreshing.
  if (game && game->dead) return;
  const LevelManager* run = LevelManager::Instance.Get();
  if (!run) {
    GetLog().WarningOnce("CanvasHandler.run", "CanvasHandler: no LevelManager in the scene; the HUD shows no run");
    return;
  }
  SetLabel(scoreText, "scoreText", GameManager::TimeDisplayUpdate(run->score));
  // The temporary label lives until the call returns, and SetLabel copies the text, so the view
  // into its buffer stays valid long enough.
  SetLabel(currencyText, "currencyText", NumberLabel("Cash : ", run->cash).text);
  if (Image* meter = heat.Get()) {
    meter->fillAmount = run->maxHeat > 0 ? run->heat / run->maxHeat : 0.0f;
  } else {
    GetLog().WarningOnce("CanvasHandler.heat",
                         "CanvasHandler on " + Object().Path() + ": heat is not set; give it the meter's Image");
  }
  ShowHeatTier(*run);
  ShowNews(*run);
}

// The tier is the spawner's own reading of the heat, so the display never names a tier the
// ticks do not bring.
void CanvasHandler::ShowHeatTier(const LevelManager& run) {
  const VehicleType tier = PoliceSpawner::TierAt(run.heat, run.maxHeat);
  if (tier != shownTier_) {
    shownTier_ = tier;
    // Heat climbs with the time in a vehicle, so the tier began as long ago as the heat has gone past its threshold.
    tierSince_ = run.score - (run.heat - PoliceSpawner::TierHeat(tier, run.maxHeat));
  }
  if (Text* label = tierText.Get(); label && label->text != TierName(tier)) label->text.assign(TierName(tier));
  if (Text* label = nextTierText.Get()) {
    // The top tier has no next one; taking it out here keeps the +1 below within the enum.
    if (tier == VehicleType::Tank) {
      if (label->text != "MAX") label->text.assign("MAX");
    } else {
      const VehicleType next = static_cast<VehicleType>(static_cast<int>(tier) + 1);
      const ThresholdLabel text(TierName(next), PoliceSpawner::TierHeat(next, run.maxHeat));
      if (label->text != text.text) label->text.assign(text.text);
    }
  }
  if (Text* label = tierTimeText.Get()) {
    const std::string time = GameManager::TimeDisplayUpdate(run.score - tierSince_);
    if (label->text != time) label->text.assign(time);
  }
}

std::string_view CanvasHandler::TierName(VehicleType tier) const {
  // tierNames must follow the order of VehicleType, as the tier's value is the index. A name
  // missing from the list gives an empty text, so the label goes blank.
  const auto index = static_cast<std::size_t>(tier);
  if (index < tierNames.size()) return tierNames[index];
  return {};
}

// Between milestones the news tab says what it said at the start of the run.
void CanvasHandler::ShowNews(const LevelManager& run) {
  if (!pursuitNews) return;
  NewsTicker::Counts counts;
  if (const PoliceSpawner* spawner = PoliceSpawner::instance.Get()) {
    counts.carsSpawned = spawner->CarsSpawned();
    counts.vansSpawned = spawner->VansSpawned();
    counts.topTierSpawned = spawner->TanksSpawned();
    counts.wrecks = spawner->VehiclesWrecked();
  }
  // The ticker counts tiers from 1, the enum from its own value, hence the +1.
  counts.tier = static_cast<int>(PoliceSpawner::TierAt(run.heat, run.maxHeat)) + 1;
  counts.secondsSurvived = run.score;
  // Refresh gives null when no milestone is due to show. The place's headline is then put back
  // once, and showingMilestone_ keeps later refreshes from setting it again.
  if (const std::string* headline = ticker_.Refresh(counts)) {
    SetLabel(newsHeadline, "newsHeadline", *headline);
    showingMilestone_ = true;
  } else if (showingMilestone_) {
    SetLabel(newsHeadline, "newsHeadline", placeHeadline_);
    showingMilestone_ = false;
  }
}

void CanvasHandler::UpdateCameraButtonText() {
  const GameManager* game = GameManager::instance.Get();
  SetLabel(cameraText, "cameraText", game && game->thirdPersonCamera ? "Camera#2" : "Camera#1");
}

void CanvasHandler::UpdateSongText() {
  const GameManager* game = GameManager::instance.Get();
  // Songs are numbered from 1 on screen, so index 0 shows as "Song#1". The 1LL widens the sum,
  // which cannot overflow even for the largest int.
  SetLabel(songText, "songText", NumberLabel("Song#", (game ? game->selectedGameMusic : 0) + 1LL).text);
}

void CanvasHandler::PauseButton() {
  // Only the flag changes here; whatever pauses the game has to read it from the GameManager.
  if (GameManager::instance) GameManager::instance->paused = true;
}

void CanvasHandler::ResumeButton() {
  if (GameManager::instance) GameManager::instance->paused = false;
}

void CanvasHandler::SwitchCamera() {
  if (GamePlayCameraSwitch* cameras = GamePlayCameraSwitch::Instance.Get()) {
    cameras->SwitchCamera();
  } else {
    GetLog().WarningOnce("CanvasHandler.cameraSwitch",
                         "CanvasHandler: no GamePlayCameraSwitch in the scene, so the camera cannot switch");
  }
  UpdateCameraButtonText();
}

void CanvasHandler::SwitchSong() {
  GameManager* game = GameManager::instance.Get();
  MusicController* music = MusicController::Instance.Get();
  if (!game || !music) {
    GetLog().WarningOnce("CanvasHandler.music",
                         "CanvasHandler: the next song needs a GameManager and a MusicController; the song stays");
    return;
  }
  // With three tracks, index 2 moves to 3 and wraps to 0; a saved index of 7 goes to 8 and wraps
  // the same way.
  const int tracks = static_cast<int>(music->gameMusics.size());
  int next = game->selectedGameMusic + 1;
  // A saved index past a shortened list comes back to the first track rather than running on.
  if (next >= tracks) next = 0;
  // Stored before UpdateSongText runs, since the caption is read back from the GameManager.
  game->selectedGameMusic = next;
  music->SwitchGameMusic(next, true);
  UpdateSongText();
}

void CanvasHandler::CashPopAnimation() {
  // Counted even when there is no Animator to show the pop.
  ++cashPops_;
  if (Animator* animator = currencyTextAnim.Get()) {
    animator->Play("Pop");
  } else {
    GetLog().WarningOnce("CanvasHandler.currencyTextAnim",
                         "CanvasHandler on " + Object().Path() +
                             ": the cash label has no Animator, so the cash pop does not show; add one with a "
                             "\"Pop\" state");
  }
}

void CanvasHandler::SetLabel(const Ref<Text>& label, std::string_view field, std::string_view text) {
  if (Text* live = label.Get()) {
    // An unchanged text is not assigned again, so refreshing a steady label costs one comparison.
    if (live->text != text) live->text.assign(text);
    return;
  }
  if (std::find(missingReported_.begin(), missingReported_.end(), field) != missingReported_.end()) return;
  // The name is kept as the view passed in, so callers must give a string literal or other text
  // that outlives this object.
  missingReported_.push_back(field);
  GetLog().Warning("CanvasHandler on " + Object().Path() + ": " + std::string(field) +
                   " is not set; give it the label's Text");
}

// These names tie scene data to the fields, so renaming one here without changing the data that
// uses it leaves the field unset.
void CanvasHandler::Describe(TypeBuilder<CanvasHandler>& type) {
  type.Field("scoreText", &CanvasHandler::scoreText)
      .Field("currencyText", &CanvasHandler::currencyText)
      .Field("newsHeadline", &CanvasHandler::newsHeadline)
      .Field("cameraText", &CanvasHandler::cameraText)
      .Field("songText", &CanvasHandler::songText)
      .Field("pauseButton", &CanvasHandler::pauseButton)
      .Field("scoreDisplayer", &CanvasHandler::scoreDisplayer)
      .Field("newsChannelTab", &CanvasHandler::newsChannelTab)
      .Field("heat", &CanvasHandler::heat)
      .Field("tierText", &CanvasHandler::tierText)
      .Field("nextTierText", &CanvasHandler::nextTierText)
      .Field("tierTimeText", &CanvasHandler::tierTimeText)
      .Field("tierMark", &CanvasHandler::tierMark)
      .Field("tierNames", &CanvasHandler::tierNames)
      .Field("pursuitNews", &CanvasHandler::pursuitNews);
  // Methods listed here can be called by name, as Start does with FakeUpdate; a renamed method
  // needs its callers' strings changed too.
  type.Method("FakeUpdate", &CanvasHandler::FakeUpdate)
      .Method("UpdateCameraButtonText", &CanvasHandler::UpdateCameraButtonText)
      .Method("UpdateSongText", &CanvasHandler::UpdateSongText)
      .Method("PauseButton", &CanvasHandler::PauseButton)
      .Method("ResumeButton", &CanvasHandler::ResumeButton)
      .Method("SwitchCamera", &CanvasHandler::SwitchCamera)
      .Method("SwitchSong", &CanvasHandler::SwitchSong)
      .Method("CashPopAnimation", &CanvasHandler::CashPopAnimation);
}

}  // namespace ravelmoor
