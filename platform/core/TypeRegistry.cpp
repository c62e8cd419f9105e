/*
 * Keeps the described types and finds them by content name or C++ type, and finds a type's fields,
 * methods and routines by name. Lookups that miss return null and leave the reaction to the
 * caller.
 */
#include "platform/core/TypeRegistry.h"

#include <cassert>

namespace ravelmoor {

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
  assert(!byName_.contains(type->name) && "two types registered under one name");
  assert(!byCppType_.contains(type->cppType) && "a type registered twice");
  // The maps hold pointers to the TypeInfo and a view of its name. Each one has its own heap
  // allocation, so both stay valid while types_ grows; changing the name afterwards would break
  // byName_.
  TypeInfo& added = *types_.emplace_back(std::move(type));
  byName_[added.name] = &added;
  byCppType_[added.cppType] = &added;
  return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) const {
  const auto found = byCppType_.find(cppType);
  return found == byCppType_.end() ? nullptr : found->second;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // Searches in the order of description, so the first of two equal names wins.
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

const RoutineInfo* TypeInfo::FindRoutine(std::string_view routineName) const {
  for (const RoutineInfo& routine : routines) {
    if (routine.name == routineName) return &routine;
  }
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string names;
  for (const FieldInfo& field : fields) {
    if (!names.empty()) names += ", ";
    names += field.name;
  }
  return names.empty() ? "no fields" : names;
}

}  // namespace ravelmoor
