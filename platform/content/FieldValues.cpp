/*
 * Turns content JSON into the fields of described C++ types, and back. ParseContentJson makes the
 * document, ReadDescribedFields matches its keys to a TypeInfo, and ReadFieldValue stores each
 * value by its kind; records and lists lead back into these, so nesting is recursion. One
 * FieldReadContext is passed along by reference, and its fieldPath follows the descent so that
 * Fail can name the spot. Templates, assets and theme roles go through the ContentStore, which may
 * load another file in the middle of a read. Two further walks over the same descriptions copy
 * fields and redirect references to copied objects.
 */
#include "platform/content/FieldValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/QuotedText.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentStore.h"
#include "platform/content/DataAsset.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/maths/Color.h"
#include "platform/maths/Curve.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {
namespace {

using nlohmann::json;

std::string Shown(const json& value) { return ShownValue(value); }

// Line and column (from 1) of byte `offset`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The offset of the bracket that opens one level too many, or npos. Outside strings every
// bracket of valid JSON is structure; invalid JSON is left to the parser to report.
std::size_t FindTooDeep(std::string_view text) {
  // Runs over the raw text before parsing, so the limit holds before a document exists. The
  // readers recurse once or more per level, and this bounds how deep they go.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and a bracket after it is
      // not counted as structure.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // A bracket that brings the depth to exactly kMaxContentDepth still passes; the next one
      // opened inside it is reported.
      if (++depth > kMaxContentDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// Builds the document as json::parse does, keeping the key of each open object so that a number
// the parser refuses can be named by the field it stands in.
class KeyTrackingParser {
 public:
  KeyTrackingParser(json& document, const std::string& file, std::string_view text)
      : builder_(document), file_(file), text_(text) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(json::string_t& value) { return builder_.string(value); }
  bool binary(json::binary_t& value) { return builder_.binary(value); }
  bool start_object(std::size_t size) {
    // One entry per open object, empty until its first key arrives. Arrays add none, so a number
    // in a list is named by the key that holds the list.
    keys_.emplace_back();
    return builder_.start_object(size);
  }
  bool key(json::string_t& name) {
    keys_.back() = name;
    return builder_.key(name);
  }
  bool end_object() {
    // Uncovers the enclosing object's key again. Without this, a bad number after a nested object
    // would be blamed on a field inside that object.
    keys_.pop_back();
    return builder_.end_object();
  }
  bool start_array(std::size_t size) { return builder_.start_array(size); }
  bool end_array() { return builder_.end_array(); }
  // A syntax error as DescribeParseError words it; otherwise a number too large for a double,
  // named by the field it stands in.
  [[noreturn]] bool parse_error(std::size_t offset, const std::string& token,
                                const nlohmann::detail::exception& error) {
    if (const auto* syntax = dynamic_cast<const json::parse_error*>(&error))
      throw ContentError(DescribeParseError(file_, text_, *syntax));
    const auto [line, column] = LineAndColumn(text_, offset >= token.size() ? offset - token.size() : 0);
    std::string where = file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ":";
    // No key is known for a number outside any object, and the message then gives only the
    // position.
    if (!keys_.empty() && !keys_.back().empty()) where += " field " + QuotedText(keys_.back()) + ":";
    throw ContentError(where + " number " + QuotedText(token) + " is out of range");
  }

 private:
  nlohmann::detail::json_sax_dom_parser<json> builder_;
  const std::string& file_;
  std::string_view text_;
  std::vector<std::string> keys_;
};

// For messages about component and data asset types alike. A type that is not registered falls
// back to the name in the field's description, so the message can still be made.
std::string ComponentTypeName(const FieldType& type, const TypeRegistry& types) {
  const TypeInfo* info = types.Find(type.describedType);
  return info ? info->name : std::string(type.typeName);
}

bool IsThemeRole(const json& value) {
  return value.is_string() && value.get_ref<const std::string&>().starts_with('@');
}

// The theme's field that "@role" names, checked to hold what `type` holds.
const void* ThemeRole(const json& value, const FieldType& type, FieldReadContext& context) {
  // Drops the "@", so "@accent" looks up the theme's field accent. The pointer returned leads into
  // the theme asset itself; callers copy the value and do not keep the address.
  const std::string role = value.get<std::string>().substr(1);
  if (std::string why = context.store.WhyNoAsset(kThemeAssetName); !why.empty()) {
    context.Fail("theme role " + Shown(value) + ", but " + why);
  }
  // Loads the theme on first use. A role used inside the theme's own file ends here as well: the
  // theme is still being built, and the store refuses it as referring to itself.
  DataAsset& theme = context.store.GetAsset(kThemeAssetName);
  const TypeInfo* themeType = context.types.Find(std::type_index(typeid(theme)));
  if (!themeType) throw ContentError(std::string("internal: the theme's data asset type is not registered"));
  const FieldInfo* field = themeType->FindField(role);
  if (!field) {
    context.Fail("unknown theme role " + Shown(value) + " (the theme has " + themeType->FieldNames() + ")");
  }
  // Types are compared by the address of their description, so both fields must share the same
  // FieldType object. A number role cannot fill a colour field, for example.
  if (field->type != &type) {
    context.Fail("theme role " + Shown(value) + " is a " + std::string(field->type->typeName) + ", the field takes a " +
                 std::string(type.typeName));
  }
  return field->address(themeType->assetSelf(&theme));
}

float ReadNumber(const json& value, FieldReadContext& context, std::string_view what = "a number") {
  // Serves the numbers inside vectors, colours and curve keys, so [0, "@height", 0] works if the
  // theme has such a float. A role given for a whole float field was already handled in
  // ReadFieldValue.
  if (IsThemeRole(value)) return *static_cast<const float*>(ThemeRole(value, FieldTypeOf<float>(), context));
  if (!value.is_number()) context.Fail("expected " + std::string(what) + ", got " + Shown(value));
  const double number = value.get<double>();
  if (!std::isfinite(number)) context.Fail("expected a finite number, got " + Shown(value));
  // Past the float's range the value would turn infinite once stored.
  if (std::abs(number) > std::numeric_limits<float>::max()) context.Fail("number out of range, got " + Shown(value));
  return static_cast<float>(number);
}

Vector3 ReadVector(const json& value, FieldReadContext& context, std::string_view what) {
  if (!value.is_array() || value.size() != 3) {
    context.Fail("expected " + std::string(what) + " as [x, y, z], got " + Shown(value));
  }
  // Braces evaluate left to right, so with several bad components the first one is reported.
  return {ReadNumber(value[0], context), ReadNumber(value[1], context), ReadNumber(value[2], context)};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strings give bytes divided by 255: "#ff8000" becomes 1, about 0.502 and 0, with alpha left at 1;
// two more digits set alpha. Numbers in an array are taken as they are, without clamping to 0 to
// 1.
Color ReadColor(const json& value, FieldReadContext& context) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      float channels[4] = {1, 1, 1, 1};
      bool valid = true;
      // Steps over the digits in pairs from index 1. A length of 7 fills three channels and a
      // length of 9 fills four, which is why only these lengths are let in.
      for (std::size_t i = 1, channel = 0; i + 1 < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) valid = false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
      }
      // A string with a bad digit falls through to the failure at the end, as does one of the
      // wrong length.
      if (valid) return {channels[0], channels[1], channels[2], channels[3]};
    }
  } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Color color;
    color.r = ReadNumber(value[0], context);
    color.g = ReadNumber(value[1], context);
    color.b = ReadNumber(value[2], context);
    if (value.size() == 4) color.a = ReadNumber(value[3], context);
    return color;
  }
  context.Fail("expected a colour as [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + Shown(value));
}

// An empty list means the same as "Nothing". Names need the project's layers, so project.json has
// to be loaded before content that uses masks.
LayerMask ReadLayerMask(const json& value, FieldReadContext& context) {
  if (value == "Everything") return LayerMask::Everything();
  if (value == "Nothing") return {};
  if (!value.is_array())
    context.Fail("expected a list of layer names, \"Everything\" or \"Nothing\", got " + Shown(value));
  LayerMask mask;
  for (const json& name : value) {
    if (!name.is_string()) context.Fail("expected a layer name, got " + Shown(name));
    const int layer = context.store.LayerIndex(name.get<std::string>());
    if (layer < 0) context.Fail("no layer named " + Shown(name) + " in project.json");
    // Layer 3 sets bit 3, value 8. Listing a name twice changes nothing. The index is at most 31,
    // so the shift stays within 32 bits.
    mask.bits |= 1u << layer;
  }
  return mask;
}

// [0, 1] is a key with time and value only; [1, 0, 0, -2] also sets its slopes and marks them as
// given. The keys are passed on in file order, without sorting or a check for equal times.
Curve ReadCurve(const json& value, FieldReadContext& context) {
  if (!value.is_array()) context.Fail("expected a curve as a list of [time, value] keys, got " + Shown(value));
  std::vector<Curve::Key> keys;
  for (const json& key : value) {
    if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
      context.Fail("expected a curve key as [time, value] or [time, value, inSlope, outSlope], got " + Shown(key));
    }
    Curve::Key parsed{ReadNumber(key[0], context), ReadNumber(key[1], context)};
    if (key.size() == 4) {
      parsed.inSlope = ReadNumber(key[2], context);
      parsed.outSlope = ReadNumber(key[3], context);
      parsed.hasSlopes = true;
    }
    keys.push_back(parsed);
  }
  return Curve(std::move(keys));
}

// Points a reference at an object by its path, or clears it for null. An object reference takes
// the target itself; a component reference searches the target's components.
void ReadReference(const json& value, const FieldType& type, void* field, FieldReadContext& context) {
  RefBase& reference = *type.asRef(field);
  if (value.is_null()) {
    reference.Reset();
    return;
  }
  if (!value.is_string()) context.Fail("expected an object path or null, got " + Shown(value));
  const std::string path = value.get<std::string>();
  // Without a resolver, as when a data asset is read, no path can be found and the reference fails
  // below.
  GameObject* target = context.resolveObject ? context.resolveObject(path) : nullptr;
  if (!target) context.Fail("no object at path " + Shown(value) + " (a dangling reference)");
  if (type.kind == FieldKind::ObjectRef) {
    reference.Reset(target);
    return;
  }
  for (const auto& component : target->Components()) {
    // The first matching component wins, so with two of the same type on an object, a path cannot
    // pick the second.
    if (type.componentMatches(component.get())) {
      reference.Reset(component.get());
      return;
    }
  }
  context.Fail("object " + Shown(value) + " has no " + ComponentTypeName(type, context.types) + " component");
}

void ReadList(const json& value, const FieldType& type, void* field, FieldReadContext& context) {
  if (!value.is_array()) context.Fail("expected a list, got " + Shown(value));
  // The list is sized before its elements are read, because listAt needs each slot to exist. An
  // empty JSON list leaves it with none.
  type.listResize(field, value.size());
  const std::string listPath = context.fieldPath;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Gives paths such as waves[2], and waves[2].speed for a field of a record in the list. It is
    // rebuilt from the saved path each time, so indices do not pile up.
    context.fieldPath = listPath + "[" + std::to_string(i) + "]";
    ReadFieldValue(value[i], *type.element, type.listAt(field, i), context);
  }
  context.fieldPath = listPath;
}

// An unregistered record type is a mistake in the program's registrations, not in the content,
// hence the "internal" message without a file or field.
const TypeInfo& StructType(const FieldType& type, const TypeRegistry& types) {
  const TypeInfo* info = types.Find(type.describedType);
  if (!info) throw ContentError(std::string("internal: a record type used by a field is not registered"));
  return *info;
}

// Both ends of the range are allowed. Anything that is not an Int is read as a float, so a range
// belongs only on Int and Float fields.
void CheckRange(const FieldInfo& field, const void* address, FieldReadContext& context) {
  const float value = field.type->kind == FieldKind::Int ? static_cast<float>(*static_cast<const int*>(address))
                                                         : *static_cast<const float*>(address);
  if (value >= field.range->min && value <= field.range->max) return;
  std::ostringstream message;
  message << value << " is outside the field's range " << field.range->min << " to " << field.range->max;
  context.Fail(message.str());
}

}  // namespace

// Leaves out the parts that are empty. With all three set, the message runs: file, object,
// component, field, then what went wrong. It always ends in a throw, and callers rely on that:
// they carry on after the call as if the value were good.
void FieldReadContext::Fail(std::string_view what) const {
  std::string message = file;
  if (!objectPath.empty() || !componentName.empty() || !fieldPath.empty()) message += ":";
  if (!objectPath.empty()) message += " object " + QuotedText(objectPath);
  if (!componentName.empty()) message += (objectPath.empty() ? " " : ", ") + std::string("component ") + componentName;
  if (!fieldPath.empty()) {
    message +=
        (objectPath.empty() && componentName.empty() ? " " : ", ") + std::string("field ") + QuotedText(fieldPath);
  }
  message += ": ";
  message += what;
  throw ContentError(message);
}

// Only keys present in the JSON are touched; the other fields keep what they held. A failure
// partway leaves the fields read so far changed, so the caller has to drop or ignore the
// half-filled target.
void ReadDescribedFields(const json& description, const TypeInfo& type, void* self, FieldReadContext& context,
                         std::initializer_list<std::string_view> reservedKeys) {
  if (!description.is_object()) context.Fail("expected an object of fields, got " + Shown(description));
  const std::string outerPath = context.fieldPath;
  for (const auto& [key, value] : description.items()) {
    // Keys the caller handles itself, such as a data asset's "type", would otherwise fail as
    // unknown fields.
    if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
    context.fieldPath = outerPath.empty() ? key : outerPath + "." + key;
    const FieldInfo* field = type.FindField(key);
    if (!field) context.Fail("unknown field (" + type.name + " has " + type.FieldNames() + ")");
    ReadFieldValue(value, *field->type, field->address(self), context);
    // Looks at the stored value and not the JSON, so a number that came from a theme role is held
    // to the range as well.
    if (field->range) CheckRange(*field, field->address(self), context);
  }
  // Put back for the caller's next field. After a failure it is not, but by then the message
  // already carries the path.
  context.fieldPath = outerPath;
}

// `field` must point at storage of the very C++ type that `type` describes, since the casts below
// are unchecked. Values are not converted between JSON kinds: a quoted number does not fill a
// number field.
void ReadFieldValue(const json& value, const FieldType& type, void* field, FieldReadContext& context) {
  // Strings are left out so that text starting with "@" stays text. For other kinds the theme's
  // value is copied once, at load.
  if (type.kind != FieldKind::String && IsThemeRole(value)) {
    type.copy(field, ThemeRole(value, type, context));
    return;
  }
  switch (type.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) context.Fail("expected true or false, got " + Shown(value));
      *static_cast<bool*>(field) = value.get<bool>();
      return;
    case FieldKind::Int:
      if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
          value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        context.Fail("expected a whole number, got " + Shown(value));
      }
      *static_cast<int*>(field) = value.get<int>();
      return;
    case FieldKind::Float:
      *static_cast<float*>(field) = ReadNumber(value, context);
      return;
    case FieldKind::Double:
      if (!value.is_number()) context.Fail("expected a number, got " + Shown(value));
      *static_cast<double*>(field) = value.get<double>();
      return;
    case FieldKind::String:
      if (!value.is_string()) context.Fail("expected a string, got " + Shown(value));
      *static_cast<std::string*>(field) = value.get<std::string>();
      return;
    case FieldKind::Vector3:
      *static_cast<Vector3*>(field) = ReadVector(value, context, "a vector");
      return;
    // Written in content as three angles and stored as a quaternion.
    case FieldKind::Quaternion:
      *static_cast<Quaternion*>(field) = Quaternion::Euler(ReadVector(value, context, "orientation angles"));
      return;
    case FieldKind::Color:
      *static_cast<Color*>(field) = ReadColor(value, context);
      return;
    case FieldKind::Enum: {
      const auto names = type.enumNames;
      const auto found =
          value.is_string() ? std::find(names.begin(), names.end(), value.get<std::string>()) : names.end();
      if (found == names.end()) {
        std::string choices;
        for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
        context.Fail("expected one of " + choices + ", got " + Shown(value));
      }
      // The position in the name list is what gets stored: with names Easy, Hard, the text "Hard"
      // passes 1. A number in the JSON is refused, even a valid position.
      type.setEnum(field, static_cast<int>(found - names.begin()));
      return;
    }
    case FieldKind::LayerMask:
      *static_cast<LayerMask*>(field) = ReadLayerMask(value, context);
      return;
    case FieldKind::Curve:
      *static_cast<Curve*>(field) = ReadCurve(value, context);
      return;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      ReadReference(value, type, field, context);
      return;
    case FieldKind::TemplateRef:
      if (value.is_null()) {
        *static_cast<TemplateRef*>(field) = {};
      } else if (value.is_string()) {
        const std::string templateName = value.get<std::string>();
        // Asked first so that a missing template is reported with this object and field. Errors
        // inside the template's own file are thrown by GetTemplate and name that file.
        if (std::string why = context.store.WhyNoTemplate(templateName); !why.empty()) context.Fail(why);
        *static_cast<TemplateRef*>(field) = context.store.GetTemplate(templateName);
      } else {
        context.Fail("expected a template name or null, got " + Shown(value));
      }
      return;
    case FieldKind::AssetRef: {
      if (value.is_null()) {
        type.setAsset(field, nullptr);
        return;
      }
      if (!value.is_string()) context.Fail("expected a data asset name or null, got " + Shown(value));
      const std::string assetName = value.get<std::string>();
      if (std::string why = context.store.WhyNoAsset(assetName); !why.empty()) context.Fail(why);
      DataAsset& asset = context.store.GetAsset(assetName);
      // The type can be checked only once the asset is loaded, so an asset of the wrong type stays
      // in the store's cache even though this field refuses it.
      if (!type.assetMatches(&asset)) {
        context.Fail("data asset " + Shown(value) + " is not a " + ComponentTypeName(type, context.types));
      }
      type.setAsset(field, &asset);
      return;
    }
    case FieldKind::Struct:
      ReadDescribedFields(value, StructType(type, context.types), field, context, {});
      return;
    case FieldKind::List:
      ReadList(value, type, field, context);
      return;
  }
}

// Writes all described fields, whether or not they differ from their defaults. Records come back
// here through WriteFieldValue.
json WriteDescribedFields(const TypeInfo& type, void* self, const TypeRegistry& types) {
  json fields = json::object();
  for (const FieldInfo& field : type.fields)
    fields[field.name] = WriteFieldValue(*field.type, field.address(self), types);
  return fields;
}

json WriteFieldValue(const FieldType& type, void* field, const TypeRegistry& types) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(field);
    case FieldKind::Int:
      return *static_cast<int*>(field);
    case FieldKind::Float:
      return *static_cast<float*>(field);
    case FieldKind::Double:
      return *static_cast<double*>(field);
    case FieldKind::String:
      return *static_cast<std::string*>(field);
    case FieldKind::Vector3: {
      const Vector3 v = *static_cast<Vector3*>(field);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Quaternion: {
      // The angles are worked out from the quaternion, so they may differ from those in the file
      // while meaning the same rotation.
      const Vector3 angles = static_cast<Quaternion*>(field)->EulerAngles();
      return json::array({angles.x, angles.y, angles.z});
    }
    case FieldKind::Color: {
      const Color c = *static_cast<Color*>(field);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
      const int value = type.getEnum(field);
      // A value without a name is written as its number, so that it shows up instead of being
      // lost.
      if (value >= 0 && static_cast<std::size_t>(value) < type.enumNames.size())
        return std::string(type.enumNames[value]);
      return value;
    }
    case FieldKind::LayerMask:
      // Goes out as the raw bits: layers 0 and 3 give 9. ReadLayerMask takes names, not this
      // number.
      return static_cast<LayerMask*>(field)->bits;
    case FieldKind::Curve: {
      json keys = json::array();
      for (const Curve::Key& key : static_cast<Curve*>(field)->Keys()) {
        // Keeps the two forms of a key apart: four numbers only when slopes were given.
        keys.push_back(key.hasSlopes ? json::array({key.time, key.value, key.inSlope, key.outSlope})
                                     : json::array({key.time, key.value}));
      }
      return keys;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      EngineObject* target = type.asRef(field)->Target();
      // An empty reference becomes JSON null.
      if (!target) return nullptr;
      if (auto* object = dynamic_cast<GameObject*>(target)) return object->Path();
      // What is not a GameObject is taken to be a component, and the path of its object is
      // written, the same form that ReadReference looks up.
      return static_cast<Component*>(target)->Object().Path();
    }
    case FieldKind::TemplateRef: {
      const TemplateRef& reference = *static_cast<TemplateRef*>(field);
      return reference ? json(reference.name) : json(nullptr);
    }
    case FieldKind::AssetRef: {
      const DataAsset* asset = type.getAsset(field);
      return asset ? json(asset->AssetName()) : json(nullptr);
    }
    case FieldKind::Struct:
      return WriteDescribedFields(StructType(type, types), field, types);
    case FieldKind::List: {
      json items = json::array();
      for (std::size_t i = 0, n = type.listSize(field); i < n; ++i) {
        items.push_back(WriteFieldValue(*type.element, type.listAt(field, i), types));
      }
      return items;
    }
  }
  return nullptr;
}

// Both pointers must be of the type described. References are copied as they stand and still aim
// at the original targets until RemapDescribedFields redirects them.
void CopyDescribedFields(const TypeInfo& type, void* destination, void* source) {
  for (const FieldInfo& field : type.fields) field.type->copy(field.address(destination), field.address(source));
}

namespace {

// Follows references wherever they can sit: directly, in records and in lists. A new field kind
// that can hold a reference has to be added here and to the list test below, or its copies keep
// pointing at the originals.
void RemapValue(const FieldType& type, void* field, const CopyMap& copies, const TypeRegistry& types) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      RefBase& reference = *type.asRef(field);
      const auto copy = copies.find(reference.Target());
      // `copies` leads from an original to its copy. A target that was not copied is not in the
      // map, so a reference to something outside the copied set stays as it is.
      if (copy != copies.end()) reference.Reset(copy->second);
      return;
    }
    case FieldKind::Struct:
      RemapDescribedFields(StructType(type, types), field, copies, types);
      return;
    case FieldKind::List:
      // All elements share one type, so a list of plain values is skipped whole instead of being
      // walked for nothing.
      if (type.element->kind != FieldKind::ObjectRef && type.element->kind != FieldKind::ComponentRef &&
          type.element->kind != FieldKind::Struct && type.element->kind != FieldKind::List) {
        return;
      }
      for (std::size_t i = 0, n = type.listSize(field); i < n; ++i)
        RemapValue(*type.element, type.listAt(field, i), copies, types);
      return;
    default:
      return;
  }
}

}  // namespace

void RemapDescribedFields(const TypeInfo& type, void* self, const CopyMap& copies, const TypeRegistry& types) {
  for (const FieldInfo& field : type.fields) RemapValue(*field.type, field.address(self), copies, types);
}

std::string DescribeParseError(const std::string& file, std::string_view text, const json::parse_error& error) {
  const auto [line, column] = LineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0);
  std::string what = error.what();
  // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
  const std::size_t detail = what.find("syntax error");
  // Cuts off the library's prefix, whose position would repeat the one given here. If the words
  // are not found, the whole message is kept.
  if (detail != std::string::npos) what = what.substr(detail);
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": JSON " + WithLastReadQuoted(what);
}

// Takes the raw input text out of the parser's message and passes it through QuotedText. For a
// message ending in "; last read: 'x'" the view starts at x, the closing quote is dropped, and x
// is quoted anew. Messages without that ending come back unchanged.
std::string WithLastReadQuoted(std::string what) {
  constexpr std::string_view kLastRead = "; last read: '";
  const std::size_t token = what.find(kLastRead);
  if (token == std::string::npos || !what.ends_with('\'')) return what;
  const std::string_view read = std::string_view(what).substr(token + kLastRead.size());
  return what.substr(0, token) + "; last read: " + QuotedText(read.substr(0, read.size() - 1), '\'');
}

// Either returns a complete document or throws ContentError with the file, line and column.
json ParseContentJson(const std::string& file, std::string_view text) {
  if (const std::size_t tooDeep = FindTooDeep(text); tooDeep != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, tooDeep);
    throw ContentError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": JSON nested deeper than " +
                       std::to_string(kMaxContentDepth) + " levels");
  }
  json document;
  KeyTrackingParser parser(document, file, text);
  // The result can be ignored because the parser's error callback throws and does not return
  // false.
  json::sax_parse(text, &parser);
  return document;
}

std::string ShownValue(const json& value) {
  if (value.is_string()) return QuotedText(value.get_ref<const std::string&>());
  constexpr std::size_t kShown = 60;
  // The replace handler matters because dump otherwise throws on invalid UTF-8, and that would
  // hide the content error being described.
  const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kShown) return PrintableText(text);
  // A dump of 100 bytes shows its first 57, then "... (100 bytes)". Plain strings returned above
  // and are not shortened here.
  return PrintableText(text.substr(0, kShown - 3)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace ravelmoor
