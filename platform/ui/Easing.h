#pragma once

namespace ravelmoor {

// How a tween's progress (0 to 1 of its time) maps to progress of its value.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The eased fraction for a time fraction t, clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace ravelmoor
