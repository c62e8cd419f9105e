/*
 * Runs the consent flow from update to form to stored answer. An Update must have succeeded before
 * LoadAndShowConsentFormIfRequired goes on; that call then finishes without a form if an answer is
 * stored, or parks its callback in waitingForms_ until Answer comes. The callbacks run on the
 * worker, while the waiting list and the update flag belong to the main thread.
 */
#include "standins/LocalConsent.h"

#include <utility>

#include "platform/host/Preferences.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/RemoteWorker.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

namespace {

constexpr const char* kAgreed = "agreed";
constexpr const char* kDeclined = "declined";

ServiceError Unreachable() { return {2, "The consent service could not be reached."}; }

}  // namespace

LocalConsent::LocalConsent(Preferences& preferences, RemoteWorker& worker, MainThreadQueue& mainThread,
                           ServiceConditions& conditions)
    : preferences_(preferences), worker_(worker), mainThread_(mainThread), conditions_(conditions) {}

void LocalConsent::Update(Done done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.2, 0.6);
  // Set as the request is made, before its callback runs; a failed update leaves an earlier
  // success standing.
  if (answer.ok) informationUpdated_ = true;
  worker_.Post(answer.delay, [done = std::move(done), ok = answer.ok] {
    done(ok ? std::nullopt : std::optional<ServiceError>(Unreachable()));
  });
}

void LocalConsent::LoadAndShowConsentFormIfRequired(Done dismissed) {
  if (!informationUpdated_) {
    worker_.Post(0, [dismissed = std::move(dismissed)] {
      dismissed(ServiceError{1, "Consent information must be updated before the form is shown."});
    });
    return;
  }
  if (StoredAnswer()) {
    worker_.Post(0, [dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
    return;
  }
  const ServiceConditions::Answer answer = conditions_.Draw(0.1, 0.4);
  // The form loads on the service's side, then waits on the main thread for the player.
  worker_.Post(answer.delay, [this, ok = answer.ok, dismissed = std::move(dismissed)]() mutable {
    if (!ok) {
      dismissed(ServiceError{3, "The consent form could not be loaded."});
      return;
    }
    // The list has no lock, so the worker hands the callback back to the main thread instead of
    // adding it here.
    mainThread_.Post(
        [this, dismissed = std::move(dismissed)]() mutable { waitingForms_.push_back(std::move(dismissed)); });
  });
}

// True after a decline as well: the test is that an answer exists, not which one.
bool LocalConsent::CanRequestAds() const { return StoredAnswer().has_value(); }

std::optional<bool> LocalConsent::StoredAnswer() const {
  const std::optional<std::string> stored = preferences_.GetString(kPreferenceKey);
  if (stored == kAgreed) return true;
  if (stored == kDeclined) return false;
  // Text other than the two known answers counts as not asked, so the form comes up again.
  return std::nullopt;
}

void LocalConsent::Answer(bool agreed) {
  // With no form waiting nothing is stored, so a second call cannot change the answer.
  if (waitingForms_.empty()) return;
  // Stored before the callbacks are posted, so a flow that resumes from one finds the answer in
  // place.
  preferences_.SetString(kPreferenceKey, agreed ? kAgreed : kDeclined);
  preferences_.Save();
  for (Done& dismissed : waitingForms_) {
    worker_.Post(0, [dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
  }
  waitingForms_.clear();
}

void LocalConsent::Reset() {
  preferences_.DeleteKey(kPreferenceKey);
  preferences_.Save();
  informationUpdated_ = false;
}

}  // namespace ravelmoor
