#pragma once

#include <string>

namespace ravelmoor {

// Why a file could not be written at `path`, found without creating or changing anything: "" when
// it can (an existing writable file, or a new name in a writable folder), else what stands in
// the way ("no folder X", "X is a folder", "X is not writable").
std::string OutputPathProblem(const std::string& path);

}  // namespace ravelmoor
