#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ravelmoor {

struct PursuitNews;

// The pursuit's milestones on their way to the news tab: each is shown once, in the order they
// were reached (list order within one refresh), for the asset's secondsShown each.
class NewsTicker {
 public:
  // What the milestones are measured against, read afresh at every refresh.
  struct Counts {
    int carsSpawned = 0;
    int vansSpawned = 0;
    int topTierSpawned = 0;
    int wrecks = 0;
    int tier = 1;  // 1 cars, 2 vans, 3 the top tier
    float secondsSurvived = 0;
  };

  // Every buffer is sized here, so that a refresh allocates nothing.
  void Begin(const PursuitNews& news, double refreshSeconds);
  // One refresh: queues what was reached and moves the headline on. The headline to show, or
  // null when none is up and the place's own should be.
  const std::string* Refresh(const Counts& counts);
  // The longest headline the ticker can show, for sizing the label once.
  std::size_t LongestHeadline() const { return longest_; }

 private:
  const PursuitNews* news_ = nullptr;
  std::vector<char> reached_;
  std::vector<int> queue_;  // every milestone enters at most once, so it never outgrows its reserve
  std::size_t nextInQueue_ = 0;
  const std::string* showing_ = nullptr;
  int refreshesLeft_ = 0;
  int refreshesPerHeadline_ = 1;
  std::size_t longest_ = 0;
};

}  // namespace ravelmoor
