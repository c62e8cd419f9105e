/*
 * Carries progress between a caller and the save file through SaveFile, and turns what happened
 * into log lines and sentences for the player. Save asks for the record before it touches the
 * file; Load hands back what was read, or nothing. News about reading and about saving is held in
 * two separate texts, joined again after each change, so that clearing one does not lose the
 * other.
 */
#include "persistence/SaveFileSink.h"

#include <utility>

#include "persistence/SaveFile.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"

namespace ravelmoor {
namespace {

// What the player reads; labels do not wrap, so each sentence keeps to a line.
std::string KeptSentence(const std::filesystem::path& keptAs) {
  return "Your saved progress could not be read, so the game goes on without it.\nThe file was kept as " +
         keptAs.string();
}

}  // namespace

void SaveFileSink::Save(const std::function<std::optional<SaveData>()>& record) {
  const std::optional<SaveData> data = record();
  // Without a record the file and both texts stay as they were.
  if (!data) return;
  Log& log = owner_.GetLog();
  const SaveFile::WriteResult result = SaveFile(owner_.FilePath()).Write(*data);
  // A moved file is reported however the write turned out, so this comes before the early returns
  // below.
  if (!result.keptAs.empty()) {
    log.Warning("SaveLoad: the file the save replaces was no save; it was moved to " + result.keptAs.string());
    SetReadProblem(KeptSentence(result.keptAs));
  }
  // A refusal is told apart first, because the general failure text below promises another try at
  // the next save.
  if (result.refused) {
    log.Error("SaveLoad: the progress was not saved: " + result.error);
    SetSaveProblem(
        "Your progress was not saved: the save file could not be read or moved aside,\nand the game does not write "
        "over it.");
    return;
  }
  if (!result.error.empty()) {
    log.Error("SaveLoad: the progress was not saved: " + result.error);
    SetSaveProblem("Your progress could not be saved; the game tries again at the next save.\n" + result.error);
    return;
  }
  SetSaveProblem({});
  log.Info("Saved");
}

std::optional<SaveData> SaveFileSink::Load() {
  Log& log = owner_.GetLog();
  SaveFile::ReadResult result = SaveFile(owner_.FilePath()).Read();
  if (result.data) {
    SetReadProblem({});
  } else if (!result.missing) {
    // The state stays as it was; the next save starts the file afresh.
    log.Error("SaveLoad: the save file was not loaded: " + result.error);
    if (!result.keptAs.empty()) {
      SetReadProblem(KeptSentence(result.keptAs));
    } else if (!result.keepError.empty()) {
      SetReadProblem(
          "Your saved progress could not be read, and the file could not be moved aside.\nThe game will not save over "
          "it, so what you do now is not kept.");
    } else {
      SetReadProblem("Your saved progress could not be read, so the game goes on without it.\n" + result.error);
    }
    return std::nullopt;
  }
  log.Info("Loaded");
  return std::move(result.data);
}

void SaveFileSink::SetReadProblem(std::string sentence) {
  readProblem_ = std::move(sentence);
  JoinProblems();
}

void SaveFileSink::SetSaveProblem(std::string sentence) {
  saveProblem_ = std::move(sentence);
  JoinProblems();
}

void SaveFileSink::JoinProblems() {
  // The line break goes in only between two texts; if either is empty, the other stands without a
  // blank line.
  problemForPlayer_ = readProblem_ + (readProblem_.empty() || saveProblem_.empty() ? "" : "\n") + saveProblem_;
}

}  // namespace ravelmoor
