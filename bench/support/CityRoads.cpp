/*
 * Builds twenty ground-level points, five along each side of a square whose sides lie 108 from the
 * origin.
 */
#include "bench/support/CityRoads.h"

namespace ravelmoor {

std::vector<Vector3> OuterRoads() {
  std::vector<Vector3> points;
  for (float along : {-90.0f, -40.0f, 10.0f, 60.0f, 90.0f}) {
    points.push_back({-108, 0, along});
    points.push_back({108, 0, along});
    points.push_back({along, 0, 108});
    points.push_back({along, 0, -108});
  }
  return points;
}

}  // namespace ravelmoor
