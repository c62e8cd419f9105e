#include "standins/LocalAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <utility>

#include "platform/threads/RemoteWorker.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

namespace {

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// The wall-clock time in UTC, to the second, as ISO 8601.
std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

LocalAnalytics::LocalAnalytics(RemoteWorker& worker, const ServiceConditions& conditions,
                               std::filesystem::path dataFolder)
    : worker_(worker),
      conditions_(conditions),
      file_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName) {}

bool LocalAnalytics::LogEvent(const std::string& name) {
  if (conditions_.Replaying()) return false;
  if (file_.empty()) return true;
  worker_.Post(0, [file = file_, name] {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << "{\"time\": \"" << UtcNow() << "\", \"name\": " << JsonString(name) << "}\n";
  });
  return true;
}

}  // namespace ravelmoor
