#pragma once

#include "app/CommandLine.h"

namespace ravelmoor {

// Runs the game as the options say and returns the process's exit status: 0 after a normal quit,
// 1 when the content cannot be loaded, 2 for a bad flag value or a replay that cannot play, 3 when
// a replay played to its end but did not come out as recorded.
int RunGame(const LaunchOptions& options);

}  // namespace ravelmoor
