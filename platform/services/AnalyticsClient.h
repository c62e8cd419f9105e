#pragma once

#include <string>

namespace ravelmoor {

// The analytics client: it records named events, and nothing comes back.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // False when the client takes no events: while a replay plays, whose events were sent when it
  // was played.
  virtual bool LogEvent(const std::string& name) = 0;
};

}  // namespace ravelmoor
