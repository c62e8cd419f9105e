#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace ravelmoor::testing {

// The fields of the component `type` on the object at `path` in a scene dump, or null.
nlohmann::json FieldsIn(const nlohmann::json& dump, const std::string& path, const std::string& type);
// Whether the object at `path` in a scene dump is active itself; null when there is none.
nlohmann::json ActiveIn(const nlohmann::json& dump, const std::string& path);
// The text of the label at `path` in a scene dump, or null.
nlohmann::json LabelIn(const nlohmann::json& dump, const std::string& path);

// The save file's plain members by name, as ravelmoor-save dumps them (run from `folder`).
std::map<std::string, nlohmann::json> SavedMembers(const std::filesystem::path& saveFile,
                                                   const std::filesystem::path& folder);

}  // namespace ravelmoor::testing
