#pragma once

#include <filesystem>

#include "platform/services/AnalyticsClient.h"

namespace ravelmoor {

class RemoteWorker;
class ServiceConditions;

// The analytics client on this machine: each event becomes one JSON line, {"time", "name"}, at
// the end of a file in the data folder, written on the services' thread. Nothing else is kept.
class LocalAnalytics : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty data folder keeps nothing.
  LocalAnalytics(RemoteWorker& worker, const ServiceConditions& conditions, std::filesystem::path dataFolder);

  bool LogEvent(const std::string& name) override;

 private:
  RemoteWorker& worker_;
  const ServiceConditions& conditions_;
  std::filesystem::path file_;
};

}  // namespace ravelmoor
