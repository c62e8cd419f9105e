#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "persistence/SaveData.h"

namespace ravelmoor {

// ravelmoor-save: looks into a save file without changing anything next to it.
//   dump FILE   prints the record as JSON; exit 0, or 1 when the file cannot be loaded
//   check FILE  says whether the game would load the file and why not; exit 0 or 1
// Bad usage prints the usage line and exits with 2. `args` excludes the program name.
int RunSaveTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

std::string SaveToolUsage();

// The record as JSON: {"class": "SaveData", "members": [{"name", "type", "value"}, ...]} in
// file order; an absent array is null, a non-finite number the string "NaN", "Infinity" or "-Infinity".
std::string SaveDataJson(const SaveData& data);

}  // namespace ravelmoor
