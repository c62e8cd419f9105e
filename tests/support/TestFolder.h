#pragma once

#include <filesystem>
#include <string_view>

namespace ravelmoor::testing {

// An empty folder for the running test alone, under the system's temporary folder:
// ravelmoor-KIND-PID-TESTNAME, emptied first if an earlier run left it behind. The test removes it.
std::filesystem::path FreshTestFolder(std::string_view kind);

}  // namespace ravelmoor::testing
