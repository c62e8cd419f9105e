/*
 * Turns running counts into a queue of headlines shown one at a time. Begin must come first, with
 * Refresh then called at the interval Begin was told, because display time is counted in calls and
 * not in seconds. Milestones are marked as reached for good, so a count that falls back does not
 * announce one again.
 */
#include "screens/NewsTicker.h"

#include <algorithm>
#include <cmath>

#include "screens/PursuitNews.h"

namespace ravelmoor {
namespace {

float CountOf(const NewsTicker::Counts& counts, PursuitEvent event) {
  switch (event) {
    case PursuitEvent::CarsSpawned:
      return static_cast<float>(counts.carsSpawned);
    case PursuitEvent::VansSpawned:
      return static_cast<float>(counts.vansSpawned);
    case PursuitEvent::TopTierSpawned:
      return static_cast<float>(counts.topTierSpawned);
    case PursuitEvent::Wrecks:
      return static_cast<float>(counts.wrecks);
    case PursuitEvent::TierReached:
      return static_cast<float>(counts.tier);
    case PursuitEvent::SecondsSurvived:
      return counts.secondsSurvived;
  }
  return 0;
}

}  // namespace

void NewsTicker::Begin(const PursuitNews& news, double refreshSeconds) {
  // Only the address is kept, and showing_ later points into its milestones, so the asset must
  // outlive the ticker's use and its list must not change.
  news_ = &news;
  reached_.assign(news.milestones.size(), 0);
  queue_.clear();
  queue_.reserve(news.milestones.size());
  nextInQueue_ = 0;
  showing_ = nullptr;
  refreshesLeft_ = 0;
  // Counted in whole refreshes, so that 4 s is 40 of them however the tenths add up.
  const double refreshes = news.secondsShown > 0 ? std::min(news.secondsShown / refreshSeconds, 1e6) : 1.0;
  // 4 s at 0.1 s gives 40. The cap of 1e6 keeps the rounded value within an int, and the floor of
  // 1 gives even a tiny duration one refresh.
  refreshesPerHeadline_ = std::max(1, static_cast<int>(std::lround(refreshes)));
  longest_ = 0;
  for (const PursuitMilestone& milestone : news.milestones) longest_ = std::max(longest_, milestone.headline.size());
}

const std::string* NewsTicker::Refresh(const Counts& counts) {
  if (!news_) return nullptr;
  for (std::size_t index = 0; index < reached_.size(); ++index) {
    const PursuitMilestone& milestone = news_->milestones[index];
    if (reached_[index] || CountOf(counts, milestone.event) < static_cast<float>(milestone.count)) continue;
    reached_[index] = 1;
    queue_.push_back(static_cast<int>(index));
  }
  // The old headline expires before the next is picked, so a waiting one follows without a gap.
  // With 40 refreshes, a headline taken at call 1 is returned through call 40 and replaced at call
  // 41.
  if (showing_ && --refreshesLeft_ <= 0) showing_ = nullptr;
  if (!showing_ && nextInQueue_ < queue_.size()) {
    showing_ = &news_->milestones[queue_[nextInQueue_++]].headline;
    refreshesLeft_ = refreshesPerHeadline_;
  }
  return showing_;
}

}  // namespace ravelmoor
