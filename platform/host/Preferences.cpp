#include "platform/host/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/FieldValues.h"

namespace ravelmoor {

namespace {

// nlohmann's messages start with a tag like "[json.exception.parse_error.101] "; drop it.
std::string WithoutExceptionTag(std::string_view what) {
  if (!what.starts_with("[json.exception.")) return std::string(what);
  const std::size_t end = what.find("] ");
  return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  const int writeReason = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  error = std::strerror(written ? errno : writeReason);
  return false;
}

}  // namespace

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
  if (held_) return;
  std::error_code error;
  std::filesystem::remove(file_, error);
  if (error) {
    log_.Error("cannot delete the preferences file '" + file_.string() + "': " + error.message());
  }
}

bool Preferences::Save() {
  if (held_) return true;
  std::string text;
  try {
    text = nlohmann::json(values_).dump(2) + "\n";
  } catch (const nlohmann::json::exception& exception) {
    log_.Error("cannot save the preferences to '" + file_.string() + "': " + WithoutExceptionTag(exception.what()));
    return false;
  }

  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  std::string writeError;
  if (!WriteWholeFile(temporary, text, writeError)) {
    log_.Error("cannot write the preferences to '" + temporary.string() + "': " + writeError);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, file_, renameError);
  if (renameError) {
    log_.Error("cannot move '" + temporary.string() + "' over '" + file_.string() + "': " + renameError.message());
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

void Preferences::HoldChanges() {
  if (!held_) held_ = values_;
}

void Preferences::PutBackHeldChanges() {
  if (!held_) return;
  values_ = std::move(*held_);
  held_.reset();
}

void Preferences::LoadFile() {
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(file_, statusError);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (statusError) {
    log_.Error("cannot read the preferences file '" + file_.string() + "': " + statusError.message());
    return;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    log_.Error("the preferences file '" + file_.string() + "' is not a file, starting without preferences");
    return;
  }
  std::string text;
  try {
    std::ifstream stream(file_, std::ios::binary);
    if (!stream) {
      log_.Error("cannot open the preferences file '" + file_.string() + "': " + std::strerror(errno));
      return;
    }
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure& failure) {
    // libstdc++ throws from the stream buffer when the disk fails mid-read.
    log_.Error("cannot read the preferences file '" + file_.string() + "': " + failure.what());
    return;
  }

  const auto reportDamage = [this](const std::string& what) {
    log_.Error("the preferences file '" + file_.string() + "' is damaged, starting without preferences: " + what);
  };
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

}  // namespace ravelmoor
