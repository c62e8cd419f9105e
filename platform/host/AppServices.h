#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ravelmoor {

class Log;
class Preferences;

// What the game asks of the application around it: the private data folder, the key-value
// preferences, the web browser and quitting.
class AppServices {
 public:
  // An empty dataFolder means the per-user preference path of the platform.
  AppServices(Log& log, std::filesystem::path dataFolder);
  ~AppServices();

  // The platform's per-user folder, or empty with `problem` set when it has none; it is known
  // before the engine starts, so that the folder can be locked before anything in it is read.
  static std::filesystem::path PerUserDataFolder(std::string& problem);

  // The private data folder, created if missing; game code appends "/Ravelmoor.dat" and the like.
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  Preferences& GetPreferences() { return *preferences_; }

  // Opens an http or https address in the system's browser without a shell. Anything else is
  // refused with an error in the log. Returns whether the browser was asked.
  bool OpenUrl(std::string_view url);

  // A replay is playing: the game cannot ask for another one meanwhile.
  void BeginPlayback() { playback_ = true; }
  void EndPlayback() { playback_ = false; }
  bool IsPlayback() const { return playback_; }

  // The game asks to watch a run again: the run just lost (an empty path) or a replay file. The
  // application takes the request after the frame; during a playback nothing is asked.
  void RequestReplay(std::filesystem::path file = {}) {
    if (!playback_) replayRequest_ = std::move(file);
  }
  std::optional<std::filesystem::path> TakeReplayRequest() { return std::exchange(replayRequest_, std::nullopt); }

  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

 private:
  Log& log_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<Preferences> preferences_;
  bool quitRequested_ = false;
  bool playback_ = false;
  std::optional<std::filesystem::path> replayRequest_;
};

}  // namespace ravelmoor
