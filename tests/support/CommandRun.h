#pragma once

#include <filesystem>
#include <string>

namespace ravelmoor::testing {

// What a built binary did: its exit status (−1 when it did not exit normally) and what it printed.
struct CommandRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs `commandLine` through the shell, its output caught in stdout.txt and stderr.txt in `folder`.
CommandRun RunCommand(const std::string& commandLine, const std::filesystem::path& folder);

// The file's bytes as they are; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace ravelmoor::testing
