/*
 * Passes the arguments after the program name to RunSaveTool and returns its status as the exit
 * code.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "app/OutputPath.h"
#include "app/SaveTool.h"

int main(int argc, char** argv) {
  ravelmoor::StandInForClosedStandardStreams();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return ravelmoor::RunSaveTool(args, std::cout, std::cerr);
}
