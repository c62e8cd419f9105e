#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ravelmoor {

class Log;

// The engine's key-value preferences, kept as a small JSON file in the data folder.
class Preferences {
 public:
  Preferences(std::filesystem::path file, Log& log);

  std::optional<std::string> GetString(const std::string& key) const;
  void SetString(const std::string& key, std::string value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Deletes every entry and the file.
  void DeleteAll();
  // Writes the file next to the old one and moves it over, so a crash never leaves half a file.
  // A damaged file that could not be moved aside is never written over.
  bool Save();

  // From HoldChanges to PutBackHeldChanges the values change in memory only: Save and DeleteAll
  // leave the file alone, and PutBackHeldChanges brings back the values held. A replay's taps on
  // the settings are the recorded player's, not this one's.
  void HoldChanges();
  void PutBackHeldChanges();

 private:
  void LoadFile();
  // Moves a damaged file to "NAME.unreadable"; returns the end of the error line saying where.
  std::string KeepAside();

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, std::string> values_;
  std::optional<std::map<std::string, std::string>> held_;
  bool keptInPlace_ = false;
};

}  // namespace ravelmoor
