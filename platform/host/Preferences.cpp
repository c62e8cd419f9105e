/*
 * Keeps string pairs in `values_`, filled once from a JSON file by the constructor and written
 * back only by Save. Reading is all or nothing: any damage leaves the map empty, and KeepAside
 * moves the file away so that a later Save cannot destroy it. While `held_` has a value it is both
 * the snapshot to return to and the sign that the file must not be touched.
 */
#include "platform/host/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/FieldValues.h"
#include "platform/host/DataFile.h"

namespace ravelmoor {

namespace {

// nlohmann's messages start with a tag like "[json.exception.parse_error.101] "; drop it.
std::string WithoutExceptionTag(std::string_view what) {
  if (!what.starts_with("[json.exception.")) return std::string(what);
  const std::size_t end = what.find("] ");
  return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

// A few short keys; the bound keeps a giant that is no preferences file out of memory.
constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

}  // namespace

// The log is kept by reference and must outlive this object.
Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) { LoadFile(); }

std::optional<std::string> Preferences::GetString(const std::string& key) const {
  const std::map<std::string, std::string>::const_iterator found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void Preferences::SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }

bool Preferences::HasKey(const std::string& key) const { return values_.contains(key); }

void Preferences::DeleteKey(const std::string& key) { values_.erase(key); }

void Preferences::DeleteAll() {
  values_.clear();
  // While held only the map is cleared; PutBackHeldChanges brings the entries back.
  if (held_) return;
  std::error_code error;
  std::filesystem::remove(file_, error);
  if (error) {
    log_.Error("cannot delete the preferences file '" + file_.string() + "': " + error.message());
  }
}

bool Preferences::Save() {
  // Held changes count as a success, so the caller sees no failed save.
  if (held_) return true;
  std::string text;
  try {
    // dump throws when a key or value is not valid UTF-8.
    text = nlohmann::json(values_).dump(2) + "\n";
  } catch (const nlohmann::json::exception& exception) {
    log_.Error("cannot save the preferences to '" + file_.string() + "': " + WithoutExceptionTag(exception.what()));
    return false;
  }

  if (keptInPlace_) {
    log_.Error("not saving the preferences over '" + file_.string() +
               "': it is damaged and could not be moved aside, so it is left as it is");
    return false;
  }
  if (const std::string error = DataFile::Replace(file_, text, ".tmp", "preferences"); !error.empty()) {
    log_.Error("cannot write the preferences to '" + file_.string() + "': " + error);
    return false;
  }
  return true;
}

void Preferences::HoldChanges() {
  // A second call keeps the first snapshot: with 1 held, then 2 set and held again, 1 comes back.
  if (!held_) held_ = values_;
}

void Preferences::PutBackHeldChanges() {
  if (!held_) return;
  values_ = std::move(*held_);
  // A moved-from optional still has a value; without the reset Save would stay off.
  held_.reset();
}

void Preferences::LoadFile() {
  DataFile::ReadResult file = DataFile::Read(file_, kMaxFileBytes);
  if (file.missing) return;
  if (!file.regularFile) {
    log_.Error("the preferences file '" + file_.string() + "' is not a file, starting without preferences (" +
               file.error + ")");
    return;
  }
  const auto reportDamage = [this](const std::string& what) {
    // KeepAside moves the file while the message is being built, so this must run once at most for
    // a load.
    log_.Error("the preferences file '" + file_.string() + "' is damaged, starting without preferences: " + what +
               KeepAside());
  };
  // A regular file that is too large or cannot be read counts as damaged.
  if (!file.ok) {
    reportDamage(file.error);
    return;
  }
  const std::string text(file.bytes.begin(), file.bytes.end());

  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& exception) {
    reportDamage(WithLastReadQuoted(WithoutExceptionTag(exception.what())));
    return;
  }
  if (!document.is_object()) {
    reportDamage(std::string("it holds ") + document.type_name() + " instead of an object");
    return;
  }
  // Half a set of preferences could contradict itself, so one bad value discards them all.
  std::map<std::string, std::string> loaded;
  // Entries go into `loaded`, so a bad one leaves `values_` empty.
  for (nlohmann::json::const_iterator entry = document.cbegin(); entry != document.cend(); ++entry) {
    if (!entry.value().is_string()) {
      reportDamage("the value of " + QuotedText(entry.key(), '\'') + " is " + entry.value().type_name() +
                   " instead of a string");
      return;
    }
    loaded.emplace(entry.key(), entry.value().get<std::string>());
  }
  values_ = std::move(loaded);
}

std::string Preferences::KeepAside() {
  std::filesystem::path kept = file_;
  // Appended to the name itself: "prefs.json" becomes "prefs.json.unreadable".
  kept += ".unreadable";
  // The older damaged copy gives way: only the newest is kept.
  std::error_code error;
  std::filesystem::rename(file_, kept, error);
  if (!error) return "; it is kept as '" + kept.string() + "'";
  // Nothing clears this, so Save refuses for as long as the object lives.
  keptInPlace_ = true;
  return "; it could not be moved aside (" + error.message() + "), so no save replaces it";
}

}  // namespace ravelmoor
