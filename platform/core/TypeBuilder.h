/*
 * Turns a type's static Describe into run-time tables that tell how to reach and copy its fields,
 * create its objects and call its methods by name. TypeRegistry::Register wraps a new TypeInfo in
 * a TypeBuilder and hands it to Describe, whose calls append to that TypeInfo one entry at a time.
 * Field descriptors come from FieldTypeOf, which builds one per C++ type through Make and shares
 * it among all fields of that type. A field type that is not supported stops the build instead of
 * failing at run time.
 */
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/maths/Color.h"
#include "platform/maths/Curve.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

// Declared ahead because the Described concept below names it.
template <class T>
class TypeBuilder;

namespace field_detail {

// Holds when T has a static Describe that accepts its own builder. The call is only checked for
// validity and never run.
template <class T>
concept Described = requires(TypeBuilder<T>& builder) {
  T::Describe(builder);
};

// Answers false in general; the specialisation below matches std::vector and exposes its element
// type.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// Works like IsVector, for Ref; Target is the type the reference points at.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

// Assigns rather than constructs, so both pointers must address existing T objects. For a T that
// is a pointer, this copies the pointer and not the asset behind it.
template <class T>
void CopyValue(void* destination, const void* source) {
  *static_cast<T*>(destination) = *static_cast<const T*>(source);
}

// Fills in what all kinds share. Make then adds the accessors that a particular kind needs, and
// the rest stay as FieldType initialises them.
template <class T>
FieldType Basic(FieldKind kind, std::string_view name) {
  FieldType type;
  type.kind = kind;
  type.typeName = name;
  type.copy = &CopyValue<T>;
  return type;
}

// Declared before its body because it and FieldTypeOf call each other: a list needs the descriptor
// of its element.
template <class T>
FieldType Make();

}  // namespace field_detail

// The one descriptor of a C++ field type. Supported: bool, int, float, double, std::string,
// Vector3, Quaternion, Color, LayerMask, Curve, enums with EnumNames, Ref<GameObject>,
// Ref<T> for a component T, TemplateRef, T* for a data asset T, described records, and
// std::vector of any of these.
template <class T>
const FieldType& FieldTypeOf() {
  // Built on first use and kept for the rest of the program, so FieldInfo and list descriptors can
  // hold plain pointers to it. For a vector of vectors of int, the outer build triggers the inner
  // vector's, which triggers the one for int.
  static const FieldType type = field_detail::Make<T>();
  return type;
}

namespace field_detail {

template <class T>
FieldType Make() {
  if constexpr (std::is_same_v<T, bool>) {
    return Basic<T>(FieldKind::Bool, "bool");
  } else if constexpr (std::is_same_v<T, int>) {
    return Basic<T>(FieldKind::Int, "int");
  } else if constexpr (std::is_same_v<T, float>) {
    return Basic<T>(FieldKind::Float, "float");
  } else if constexpr (std::is_same_v<T, double>) {
    return Basic<T>(FieldKind::Double, "double");
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Basic<T>(FieldKind::String, "string");
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Basic<T>(FieldKind::Vector3, "vector");
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return Basic<T>(FieldKind::Quaternion, "rotation");
  } else if constexpr (std::is_same_v<T, Color>) {
    return Basic<T>(FieldKind::Color, "colour");
  } else if constexpr (std::is_same_v<T, LayerMask>) {
    return Basic<T>(FieldKind::LayerMask, "layer mask");
  } else if constexpr (std::is_same_v<T, Curve>) {
    return Basic<T>(FieldKind::Curve, "curve");
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return Basic<T>(FieldKind::TemplateRef, "template");
  } else if constexpr (std::is_enum_v<T>) {
    FieldType type = Basic<T>(FieldKind::Enum, "enumeration");
    type.enumNames = EnumNames<T>::names;
    // An enum's underlying type may be narrower than int, so both accessors cast through T instead
    // of reading or writing an int in place.
    type.getEnum = [](const void* field) { return static_cast<int>(*static_cast<const T*>(field)); };
    type.setEnum = [](void* field, int value) { *static_cast<T*>(field) = static_cast<T>(value); };
    return type;
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    FieldType type = Basic<T>(std::is_same_v<Target, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                              std::is_same_v<Target, GameObject> ? "object" : "component");
    // Going through T* lets the compiler find the RefBase part of the object; a cast straight from
    // void* could not adjust the address.
    type.asRef = [](void* field) -> RefBase* { return static_cast<T*>(field); };
    if constexpr (!std::is_same_v<Target, GameObject>) {
      static_assert(std::is_base_of_v<Component, Target>, "a Ref field refers to an object or a component");
      // Subclasses of Target match too. A null component does not, because dynamic_cast of null
      // gives null.
      type.componentMatches = [](const Component* component) {
        return dynamic_cast<const Target*>(component) != nullptr;
      };
      type.describedType = typeid(Target);
    }
    return type;
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_pointer_t<T>;
    static_assert(std::is_base_of_v<DataAsset, Target>, "a pointer field refers to a data asset");
    FieldType type = Basic<T>(FieldKind::AssetRef, "data asset");
    type.getAsset = [](const void* field) -> DataAsset* { return *static_cast<Target* const*>(field); };
    // The downcast is unchecked, so the asset must be null or one that assetMatches accepts.
    type.setAsset = [](void* field, DataAsset* asset) { *static_cast<T*>(field) = static_cast<Target*>(asset); };
    type.assetMatches = [](const DataAsset* asset) { return dynamic_cast<const Target*>(asset) != nullptr; };
    type.describedType = typeid(Target);
    return type;
  } else if constexpr (IsVector<T>::value) {
    using Element = typename IsVector<T>::Element;
    FieldType type = Basic<T>(FieldKind::List, "list");
    // Points at the element type's shared descriptor, so nested lists form a chain of descriptors.
    type.element = &FieldTypeOf<Element>();
    type.listSize = [](const void* field) { return static_cast<const T*>(field)->size(); };
    // Growing appends value-initialised elements and shrinking drops the last ones. Either way,
    // addresses taken from listAt earlier may no longer hold.
    type.listResize = [](void* field, std::size_t size) { static_cast<T*>(field)->resize(size); };
    type.listAt = [](void* field, std::size_t index) -> void* { return &(*static_cast<T*>(field))[index]; };
    return type;
  } else {
    // The record's own fields are not walked here; describedType is the key to find them by. That
    // lets a record hold a list of its own type without this initialisation re-entering itself.
    static_assert(Described<T>, "a field's type must be supported or describe itself");
    FieldType type = Basic<T>(FieldKind::Struct, "record");
    type.describedType = typeid(T);
    return type;
  }
}

// The type of &T::Update names the class that declares the function, so Base comes out as
// Component when nobody overrides it. An override in a class between Component and T counts as
// well.
template <class T, class Base>
constexpr bool Overrides(void (Base::*)()) {
  return !std::is_same_v<Base, Component>;
}

}  // namespace field_detail

// What a type tells the engine about itself, from its static Describe:
//   static void Describe(TypeBuilder<LevelManager>& type) {
//     type.Field("maxHeat", &LevelManager::maxHeat);
//     type.Method("StartingBonus", &LevelManager::StartingBonus);
//   }
// A field's default is the member's initial value.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& type) : type_(type) {
    if constexpr (std::is_base_of_v<Component, T>) {
      type_.category = TypeCategory::Component;
      type_.createComponent = [] { return std::unique_ptr<Component>(new T()); };
      // Field addresses are worked out from a T*, and the Component part need not sit at the start
      // of T. The conversion has to happen here, before the type is lost in void*.
      type_.componentSelf = [](Component* component) -> void* { return static_cast<T*>(component); };
      // World lists a component for a hook only when its bit is set, so a class without its own
      // Update costs nothing per frame.
      if (field_detail::Overrides<T>(&T::Update)) type_.hooks |= kHookUpdate;
      if (field_detail::Overrides<T>(&T::FixedUpdate)) type_.hooks |= kHookFixedUpdate;
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
      type_.category = TypeCategory::DataAsset;
      type_.createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
      type_.assetSelf = [](DataAsset* asset) -> void* { return static_cast<T*>(asset); };
    } else {
      type_.category = TypeCategory::Struct;
    }
  }

  // Owner may be a base of T, so a type can describe members it inherits. The address function
  // expects the pointer that componentSelf or assetSelf returns, not the base pointer itself.
  template <class Owner, class Value>
  TypeBuilder& Field(std::string_view name, Value Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    type_.fields.push_back({std::string(name), &FieldTypeOf<Value>(),
                            [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); },
                            std::move(pendingHeader_), std::nullopt});
    // A moved-from string has unspecified content; clearing it makes sure the heading goes to one
    // field only.
    pendingHeader_.clear();
    return *this;
  }

  // The editor heading that groups the fields from the next one on.
  TypeBuilder& Header(std::string_view text) {
    pendingHeader_ = text;
    return *this;
  }

  // Limits the number field described last: content outside [min, max] fails the load.
  TypeBuilder& Range(float min, float max) {
    assert(!type_.fields.empty() && "Range follows the Field it limits");
    // A list of numbers has the kind List, so it takes no range.
    const FieldKind kind = type_.fields.back().type->kind;
    assert((kind == FieldKind::Float || kind == FieldKind::Int) && "only number fields have a range");
    (void)kind;
    type_.fields.back().range = FieldRange{min, max};
    return *this;
  }

  // The member's signature picks the overload, and each fills one of MethodInfo's two callables
  // and leaves the other empty. The static_cast is unchecked, so the component passed in must
  // really be a T.
  template <class Owner>
  TypeBuilder& Method(std::string_view name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, T>);
    type_.methods.push_back(
        {std::string(name), [method](Component& component) { (static_cast<T&>(component).*method)(); }, nullptr});
    return *this;
  }

  template <class Owner>
  TypeBuilder& Method(std::string_view name, void (Owner::*method)(const std::string&)) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, T>);
    type_.methods.push_back({std::string(name), nullptr, [method](Component& component, const std::string& text) {
                               (static_cast<T&>(component).*method)(text);
                             }});
    return *this;
  }

  // The return type is written with its namespace because inside this class the plain name means
  // this method.
  template <class Owner>
  TypeBuilder& Routine(std::string_view name, ravelmoor::Routine (Owner::*routine)()) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, T>);
    type_.routines.push_back(
        {std::string(name), [routine](Component& component) { return (static_cast<T&>(component).*routine)(); }});
    return *this;
  }

 private:
  // Borrowed from Register, which adds the TypeInfo to the registry after Describe has returned.
  TypeInfo& type_;
  // Used up by the next Field; a heading with no field after it is dropped.
  std::string pendingHeader_;
};

}  // namespace ravelmoor
