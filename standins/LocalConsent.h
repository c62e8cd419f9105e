#pragma once

#include <vector>

#include "platform/services/ConsentService.h"

namespace ravelmoor {

class MainThreadQueue;
class Preferences;
class RemoteWorker;
class ServiceConditions;

// The consent service on this machine. The answer is kept in the preferences; the form is our
// own dialog (ConsentDialog), which asks FormWaiting and gives the answer through Answer.
class LocalConsent : public ConsentService {
 public:
  static constexpr const char* kPreferenceKey = "ConsentAnswer";

  LocalConsent(Preferences& preferences, RemoteWorker& worker, MainThreadQueue& mainThread,
               ServiceConditions& conditions);

  void Update(Done done) override;
  void LoadAndShowConsentFormIfRequired(Done dismissed) override;
  bool CanRequestAds() const override;
  void Reset() override;

  // Main thread: the form has loaded and waits for the player's answer.
  bool FormWaiting() const { return !waitingForms_.empty(); }
  // Main thread: the player's answer; the dismissal callback follows from the service's thread.
  void Answer(bool agreed);
  // The stored answer: true agreed, false declined; none while not asked.
  std::optional<bool> StoredAnswer() const;

 private:
  Preferences& preferences_;
  RemoteWorker& worker_;
  MainThreadQueue& mainThread_;
  ServiceConditions& conditions_;
  bool informationUpdated_ = false;  // main thread
  // Main thread. Each flow that asked while the form was up is answered by the one answer.
  std::vector<Done> waitingForms_;
};

}  // namespace ravelmoor
