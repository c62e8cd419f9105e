#pragma once

#include <filesystem>

#include "platform/services/AnalyticsClient.h"

namespace ravelmoor {

class Log;
class MainThreadQueue;
class RemoteWorker;
class ServiceConditions;

// The analytics client on this machine: each event becomes one JSON line, {"time", "name"}, at
// the end of a file in the data folder, written on the services' thread. Nothing else is kept.
class LocalAnalytics : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // A line of some 60 bytes per run start and death: this is tens of thousands of runs. A file
  // grown past it is left as it is and takes no more events.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  // An empty data folder keeps nothing. An event that cannot be kept is reported once, through
  // the main thread, to the log.
  LocalAnalytics(RemoteWorker& worker, MainThreadQueue& mainThread, Log& log, const ServiceConditions& conditions,
                 std::filesystem::path dataFolder);

  bool LogEvent(const std::string& name) override;

 private:
  RemoteWorker& worker_;
  MainThreadQueue& mainThread_;
  Log& log_;
  const ServiceConditions& conditions_;
  std::filesystem::path file_;
};

}  // namespace ravelmoor
