/*
 * Maps a time fraction to an eased one with a polynomial per curve; InOutQuad joins two half
 * parabolas at 0.5, so 0.25 gives 0.125.
 */
#include "platform/ui/Easing.h"

namespace ravelmoor {

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace ravelmoor
