#pragma once

// Reading, writing and copying designer fields. Internal to the platform: it speaks JSON.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/FieldType.h"

namespace ravelmoor {

class ContentStore;
class EngineObject;
class GameObject;
class TypeRegistry;
struct TypeInfo;

// Where a value being read comes from, for the one-line error and for resolving references.
struct FieldReadContext {
  ContentStore& store;
  const TypeRegistry& types;
  std::string file;
  std::string objectPath;
  std::string componentName;
  std::string fieldPath;
  // An object path as this file writes it, or null.
  std::function<GameObject*(std::string_view path)> resolveObject;

  [[noreturn]] void Fail(std::string_view what) const;
};

// Reads every key of `description` except those in `reservedKeys` into the fields of `self`.
void ReadDescribedFields(const nlohmann::json& description, const TypeInfo& type, void* self, FieldReadContext& context,
                         std::initializer_list<std::string_view> reservedKeys);
// A value written "@role" in any field but a string, or in place of a number inside a vector or
// colour, is the field `role` of the theme data asset: the look shared by every screen.
void ReadFieldValue(const nlohmann::json& value, const FieldType& type, void* field, FieldReadContext& context);
inline constexpr std::string_view kThemeAssetName = "Theme";

nlohmann::json WriteDescribedFields(const TypeInfo& type, void* self, const TypeRegistry& types);
nlohmann::json WriteFieldValue(const FieldType& type, void* field, const TypeRegistry& types);

using CopyMap = std::unordered_map<const EngineObject*, EngineObject*>;
// Copies every declared field from one object of `type` to another.
void CopyDescribedFields(const TypeInfo& type, void* destination, void* source);
// Points references to copied objects and components at their copies.
void RemapDescribedFields(const TypeInfo& type, void* self, const CopyMap& copies, const TypeRegistry& types);

// nlohmann's parse messages end with the token the parser stopped in ("; last read: '...'"),
// which may be a whole unterminated 10 MB string: that token quoted as QuotedText does.
std::string WithLastReadQuoted(std::string what);

// A JSON syntax error as "FILE:LINE:COLUMN: what".
std::string DescribeParseError(const std::string& file, std::string_view text,
                               const nlohmann::json::parse_error& error);

// How deep arrays and objects may nest in a content file; designers' files stay far below it.
inline constexpr int kMaxContentDepth = 128;
// Parses a content file's text; throws ContentError naming `file` for a syntax error or for
// nesting deeper than kMaxContentDepth, which is refused before anything is built.
nlohmann::json ParseContentJson(const std::string& file, std::string_view text);

// A value quoted in an error line: a string escaped and cut as QuotedText does, anything else
// as compact JSON cut after 60 bytes.
std::string ShownValue(const nlohmann::json& value);

}  // namespace ravelmoor
