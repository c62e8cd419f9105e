/*
 * Parses the command line, then stops with status 2 on an error, prints the usage with status 0,
 * or runs the game and returns its status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/OutputPath.h"

int main(int argc, char** argv) {
  ravelmoor::StandInForClosedStandardStreams();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ravelmoor::CommandLineResult parsed = ravelmoor::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  if (parsed.options->help) {
    std::cout << ravelmoor::UsageText();
    return 0;
  }
  return ravelmoor::RunGame(*parsed.options);
}
