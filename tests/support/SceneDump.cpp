/*
 * Searches scene dumps depth first and reads save files through the command-line save tool.
 * Lookups use JSON null for "not found", which lets the recursion carry on to the next sibling.
 */
#include "tests/support/SceneDump.h"

#include <gtest/gtest.h>

#include "tests/support/CommandRun.h"

namespace ravelmoor::testing {

nlohmann::json FieldsIn(const nlohmann::json& dump, const std::string& path, const std::string& type) {
  if (dump.is_object() && dump.value("path", "") == path) {
    for (const nlohmann::json& component : dump["components"]) {
      // When the path matches but no component has this type, the search continues below instead
      // of stopping.
      if (component["type"] == type) return component["fields"];
    }
  }
  if (dump.is_structured()) {
    for (const nlohmann::json& value : dump) {
      if (nlohmann::json found = FieldsIn(value, path, type); !found.is_null()) return found;
    }
  }
  return nullptr;
}

nlohmann::json ActiveIn(const nlohmann::json& dump, const std::string& path) {
  if (dump.is_object() && dump.value("path", "") == path) return dump["active"];
  if (dump.is_structured()) {
    for (const nlohmann::json& value : dump) {
      // An inactive object yields false, which is not null, so it still ends the search.
      if (nlohmann::json found = ActiveIn(value, path); !found.is_null()) return found;
    }
  }
  return nullptr;
}

nlohmann::json LabelIn(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json fields = FieldsIn(dump, path, "Text");
  // The check matters because value() throws on a null result.
  return fields.is_object() ? fields.value("text", nlohmann::json()) : nlohmann::json();
}

std::map<std::string, nlohmann::json> SavedMembers(const std::filesystem::path& saveFile,
                                                   const std::filesystem::path& folder) {
  const CommandRun dump =
      RunCommand(std::string(RAVELMOOR_SAVE_TOOL_BINARY) + " dump '" + saveFile.string() + "'", folder);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(dump.exitStatus, 0) << dump.err;
  std::map<std::string, nlohmann::json> saved;
  // With exceptions off, unparsable output gives a discarded value that contains nothing, so the
  // map comes back empty.
  const nlohmann::json record = nlohmann::json::parse(dump.out, nullptr, false);
  if (record.contains("members")) {
    for (const nlohmann::json& member : record["members"]) saved[member["name"].get<std::string>()] = member["value"];
  }
  return saved;
}

}  // namespace ravelmoor::testing
