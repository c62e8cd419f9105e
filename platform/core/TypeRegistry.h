#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Every component, data asset and record type that content can name. Subsystems register
// their types once at start-up; see TypeBuilder for how a type describes itself.
class TypeRegistry {
 public:
  // T has a static Describe(TypeBuilder<T>&). The name is what content files write.
  template <class T>
  const TypeInfo& Register(std::string_view name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index cppType) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

 private:
  TypeInfo& Add(std::unique_ptr<TypeInfo> type);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string_view, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byCppType_;
};

}  // namespace ravelmoor

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

template <class T>
const TypeInfo& TypeRegistry::Register(std::string_view name) {
  auto type = std::make_unique<TypeInfo>();
  type->name = std::string(name);
  type->cppType = std::type_index(typeid(T));
  TypeBuilder<T> builder(*type);
  T::Describe(builder);
  return Add(std::move(type));
}

}  // namespace ravelmoor
