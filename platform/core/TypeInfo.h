#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/FieldType.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

class Component;
class DataAsset;

// The engine calls a component receives; only those a class overrides are dispatched to it.
enum ComponentHook : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
};

// The limits a designer may give a number field; content outside them fails the load.
struct FieldRange {
  float min = 0;
  float max = 0;
};

struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  // From a pointer to the described object (as void*) to the field's address.
  std::function<void*(void*)> address;
  std::string header;  // the editor heading that stands before this field, if any
  std::optional<FieldRange> range;
};

// An operation callable by name: without arguments (`call`), or with one text that a control's
// binding supplies, such as a scene name (`callWithText`). Exactly one of the two is set.
struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
  std::function<void(Component&, const std::string&)> callWithText;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> start;
};

enum class TypeCategory { Component, DataAsset, Struct };

// Everything the engine knows about one described type: its designer fields, and for
// components the operations and routines that can be called by name.
struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  TypeCategory category = TypeCategory::Struct;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<RoutineInfo> routines;
  std::uint32_t hooks = 0;

  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<DataAsset>()> createAsset;
  // From the base pointer the engine holds to the pointer the field addresses expect.
  void* (*componentSelf)(Component*) = nullptr;
  void* (*assetSelf)(DataAsset*) = nullptr;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  const RoutineInfo* FindRoutine(std::string_view routineName) const;
  // "score, cash, heat" for messages that list what could have been meant.
  std::string FieldNames() const;
};

}  // namespace ravelmoor
