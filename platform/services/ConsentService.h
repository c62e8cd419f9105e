#pragma once

#include <functional>
#include <optional>

#include "platform/services/ServiceError.h"

namespace ravelmoor {

// The user-consent service. Callbacks come once each, on a thread of the service's own.
class ConsentService {
 public:
  using Done = std::function<void(std::optional<ServiceError>)>;

  virtual ~ConsentService() = default;
  virtual void Update(Done done) = 0;
  // Shows the consent form only while the user's answer is still needed; `dismissed` comes when
  // the form was answered or was not needed.
  virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
  virtual bool CanRequestAds() const = 0;
  // Forgets the stored answer, so the next update asks again.
  virtual void Reset() = 0;
};

}  // namespace ravelmoor
