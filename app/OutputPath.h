#pragma once

#include <string>

namespace ravelmoor {

// Why a file could not be written at `path`, found without creating or changing anything: "" when
// it can (an existing writable file, or a new name in a writable folder), else what stands in
// the way ("no folder X", "X is a folder", "X is not writable").
std::string OutputPathProblem(const std::string& path);

// Gives each closed standard stream a stand-in before any file is opened, so that no file the
// game opens takes its number and gets the output meant for it (a report written into the
// save). A closed standard output becomes /dev/full: what is written there fails, as it should.
void StandInForClosedStandardStreams();

}  // namespace ravelmoor
