#pragma once

#include <filesystem>

#include "platform/services/AnalyticsClient.h"

namespace ravelmoor {

class RemoteWorker;

// The analytics client on this machine: each event becomes one JSON line, {"time", "name"}, at
// the end of a file in the data folder, written on the services' thread. Nothing else is kept.
class LocalAnalytics : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty data folder keeps nothing.
  LocalAnalytics(RemoteWorker& worker, std::filesystem::path dataFolder);

  void LogEvent(const std::string& name) override;

 private:
  RemoteWorker& worker_;
  std::filesystem::path file_;
};

}  // namespace ravelmoor
