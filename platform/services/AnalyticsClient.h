#pragma once

#include <string>

namespace ravelmoor {

// The analytics client: it records named events, and nothing comes back.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace ravelmoor
