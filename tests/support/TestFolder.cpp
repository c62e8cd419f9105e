/*
 * Gives the running test its own scratch directory; current_test_info() is null when no test is
 * running, so call it from a test body or fixture set-up.
 */
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace ravelmoor::testing {

std::filesystem::path FreshTestFolder(std::string_view kind) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ravelmoor-" + std::string(kind) + "-" + std::to_string(::getpid()) +
                                                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace ravelmoor::testing
