/*
 * Whichever lets go last, the object or a Ref, deletes the shared Lifetime, so Refs can outlive
 * the object.
 */
#include "platform/core/Ref.h"

namespace ravelmoor {

EngineObject::~EngineObject() {
  lifetime_->alive = false;
  if (--lifetime_->references == 0) delete lifetime_;
}

void RefBase::Release() {
  if (lifetime_ && --lifetime_->references == 0) delete lifetime_;
  object_ = nullptr;
  lifetime_ = nullptr;
}

}  // namespace ravelmoor
