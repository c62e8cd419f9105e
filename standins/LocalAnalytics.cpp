/*
 * Turns an event name into one timestamped JSON line at the end of a file. LogEvent settles on the
 * calling thread whether there is anything to write, then posts a task that stamps, formats,
 * opens, writes and closes on the worker. A failure goes from there through the main thread's
 * queue to the log, so the caller does not learn of it from the return value.
 */
#include "standins/LocalAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <span>
#include <utility>

#include "platform/Log.h"
#include "platform/host/DataFile.h"
#include "platform/threads/MainThreadQueue.h"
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

LocalAnalytics::LocalAnalytics(RemoteWorker& worker, MainThreadQueue& mainThread, Log& log,
                               const ServiceConditions& conditions, std::filesystem::path dataFolder)
    : worker_(worker),
      mainThread_(mainThread),
      log_(log),
      conditions_(conditions),
      file_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName) {}

bool LocalAnalytics::LogEvent(const std::string& name) {
  if (conditions_.Replaying()) return false;
  if (file_.empty()) return true;
  // The task runs after this call has returned, so it copies the path and the name; the queue and
  // the log are held by reference and must outlive it.
  worker_.Post(0, [file = file_, name, &mainThread = mainThread_, &log = log_] {
    const std::string line = "{\"time\": \"" + UtcNow() + "\", \"name\": " + JsonString(name) + "}\n";
    std::string error;
    const int descriptor = DataFile::OpenForAppend(file, kMaxFileBytes, error);
    if (descriptor >= 0) {
      const std::span bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
      if (!DataFile::WriteAll(descriptor, bytes)) error = "cannot write " + file.string() + ": " + std::strerror(errno);
      // The descriptor is closed even after a failed write, and a close error is kept only when no
      // write error came first.
      if (::close(descriptor) != 0 && error.empty())
        error = "cannot close " + file.string() + ": " + std::strerror(errno);
    }
    if (error.empty()) return;
    // Once for each problem: an event at every run start would repeat it all day.
    mainThread.Post([&log, error] { log.ErrorOnce(error, "an analytics event is not kept: " + error); });
  });
  return true;
}

}  // namespace ravelmoor
