/*
 * Runs a shell command for a test and collects its exit status and output by way of two files.
 */
#include "tests/support/CommandRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ravelmoor::testing {

CommandRun RunCommand(const std::string& commandLine, const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / "stdout.txt", err = folder / "stderr.txt";
  // The single quotes keep a folder path with spaces in one piece.
  const std::string command = commandLine + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  // std::system waits for the shell, so both files are read after it has ended.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace ravelmoor::testing
