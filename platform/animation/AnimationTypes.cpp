/*
 * Registers the animator's state and parameter records and the animator itself under the names
 * that content uses.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterAnimationTypes(TypeRegistry& types) {
  types.Register<AnimatorState>("AnimatorState");
  types.Register<AnimatorParameter>("AnimatorParameter");
  types.Register<Animator>("Animator");
}

}  // namespace ravelmoor
