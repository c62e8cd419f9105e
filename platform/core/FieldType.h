#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <typeindex>

namespace ravelmoor {

class Component;
class DataAsset;
class RefBase;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vector3,
  Quaternion,  // written in content as orientation angles in degrees
  Color,
  Enum,
  LayerMask,
  ObjectRef,     // Ref<GameObject>: a path to an object
  ComponentRef,  // Ref<T>: a path to an object carrying a T
  TemplateRef,
  AssetRef,  // T*, T a DataAsset
  Struct,    // a record with its own Describe
  List,      // std::vector of any of these
  Curve,
};

// How one designer-set field is stored, read, written and copied. One instance per C++ type,
// built by FieldTypeOf<T>() in TypeBuilder.h; the content code works on these only.
struct FieldType {
  FieldKind kind = FieldKind::Bool;
  std::string_view typeName;  // for messages: "float", "CarController", "list of PoolObject"

  void (*copy)(void* destination, const void* source) = nullptr;

  // Enum
  std::span<const std::string_view> enumNames;
  int (*getEnum)(const void* field) = nullptr;
  void (*setEnum)(void* field, int value) = nullptr;

  // ObjectRef and ComponentRef
  RefBase* (*asRef)(void* field) = nullptr;
  bool (*componentMatches)(const Component* component) = nullptr;

  // AssetRef
  DataAsset* (*getAsset)(const void* field) = nullptr;
  void (*setAsset)(void* field, DataAsset* asset) = nullptr;
  bool (*assetMatches)(const DataAsset* asset) = nullptr;

  // Struct, and the expected type of AssetRef
  std::type_index describedType = typeid(void);

  // List
  const FieldType* element = nullptr;
  std::size_t (*listSize)(const void* field) = nullptr;
  void (*listResize)(void* field, std::size_t size) = nullptr;
  void* (*listAt)(void* field, std::size_t index) = nullptr;
};

// Names of an enumeration's values 0, 1, 2, ... as content writes them. Specialise per enum:
//   template <> struct EnumNames<GameDifficulty> {
//     static constexpr std::array<std::string_view, 4> names{"None", "Easy", "Medium", "Hard"};
//   };
template <class E>
struct EnumNames;

}  // namespace ravelmoor
