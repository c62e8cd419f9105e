#pragma once

#include <string>
#include <vector>

namespace ravelmoor::testing {

// What the recording test components saw, in order. One per test process; each test clears it.
std::vector<std::string>& Journal();

}  // namespace ravelmoor::testing
