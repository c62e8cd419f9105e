/*
 * Turns JSON object descriptions into trees of game objects in two passes. BuildRoot creates the
 * objects, transforms, components and children, and queues component fields and component
 * overrides without reading them. ReadFields then fills the queued fields, when the trees exist,
 * so a field can refer to an object described later. The queues hold pointers into the JSON, so
 * the caller must keep it alive and unchanged until ReadFields returns. Until ReadFields finishes
 * without throwing, the recorded roots belong to the builder and are discarded with it.
 */
#include "platform/content/ObjectBuilder.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentStore.h"
#include "platform/content/FieldValues.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/core/WorldBounds.h"

namespace ravelmoor {
namespace {

using nlohmann::json;

// Build rejects a key that isn't listed here, so a new key needs an entry here as well as in the
// message Build gives.
constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                            "scale", "components", "children", "template", "overrides"};
// With no "name", "components" or "template" here, an override can't rename an object or put
// components on it, though children it adds go through Build and may have all three.
constexpr std::string_view kObjectOverrideKeys[] = {"object",   "tag",   "layer",    "active", "position",
                                                    "rotation", "scale", "children", "before"};

// A root has an empty parent path and so no leading slash: "" and "Room" give "Room", then "Room"
// and "Door" give "Room/Door".
std::string JoinPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// An absent key gives back the fallback, which lets an override leave a template's value alone.
// The context is shared by several reads, so the key is put in fieldPath only for the length of
// this one, to be named in errors.
Vector3 ReadVectorKey(const json& description, const char* key, Vector3 fallback, FieldReadContext& context) {
  if (!description.contains(key)) return fallback;
  Vector3 value;
  context.fieldPath = key;
  ReadFieldValue(description[key], FieldTypeOf<Vector3>(), &value, context);
  context.fieldPath.clear();
  return value;
}

}  // namespace

// The scope decides the state given to plain objects and template copies alike, and how Resolve
// reads a path.
ObjectBuilder::ObjectBuilder(Engine& engine, ContentStore& store, std::string displayFile, Scope scope)
    : engine_(engine),
      store_(store),
      file_(std::move(displayFile)),
      scope_(scope),
      state_(scope == Scope::Template ? GameObject::State::Template : GameObject::State::Detached) {}

// Cleans up after a failure in either pass: the roots BuildRoot recorded are discarded unless
// ReadFields reached its end.
ObjectBuilder::~ObjectBuilder() {
  if (handedOver_) return;
  for (GameObject* root : roots_) engine_.GetWorld().DiscardTree(*root);
}

void ObjectBuilder::Fail(const std::string& objectPath, std::string_view what) const {
  throw ContentError(file_ + ": object " + QuotedText(objectPath) + ": " + std::string(what));
}

// Roots are recorded in the order built, which matters to Resolve: it takes the first one that
// matches.
GameObject& ObjectBuilder::BuildRoot(const json& description) {
  GameObject& root = Build(description, nullptr, "");
  roots_.push_back(&root);
  return root;
}

// Recurses through AddChildren. The name and keys are checked before the object is created, so a
// malformed description fails without making one.
GameObject& ObjectBuilder::Build(const json& description, GameObject* parent, const std::string& parentPath) {
  if (!description.is_object()) {
    throw ContentError(file_ + ": expected an object description under " + QuotedText(parentPath) + ", got " +
                       ShownValue(description));
  }
  std::string name;
  if (description.contains("name")) {
    if (!description["name"].is_string()) Fail(parentPath, "an object's \"name\" must be a string");
    name = description["name"].get<std::string>();
  } else if (description.contains("template") && description["template"].is_string()) {
    // An instance may leave out its name: {"template": "Crate"} makes an object named "Crate". The
    // name rules below still apply to it.
    name = description["template"].get<std::string>();
  } else {
    // The "?" marks the nameless object in the error, as in "Room/?".
    Fail(JoinPath(parentPath, "?"), "an object needs a \"name\"");
  }
  const std::string path = JoinPath(parentPath, name);
  // Paths are split at '/', so a name containing one could not be told from a parent and child.
  if (name.empty() || name.find('/') != std::string::npos)
    Fail(path, "an object's name must be non-empty and without '/'");
  for (const auto& [key, value] : description.items()) {
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
      Fail(path, "unknown key " + QuotedText(key) +
                     " (an object has name, tag, layer, active, position, rotation, scale, components, children, "
                     "template, overrides)");
    }
  }

  // A copy already has its object overrides applied when it returns, so the description's own
  // keys, applied below, win over them.
  GameObject& object =
      description.contains("template") ? BuildInstance(description, path) : BuildPlain(description, path);
  object.SetName(name);
  // Children are appended in the order they are described, and ChangeObject relies on new ones
  // landing at the end.
  if (parent) {
    object.parent_ = parent;
    object.transform_.ParentChanged();
    parent->children_.push_back(&object);
  }
  ApplyCommonKeys(object, description, path);
  AddComponents(object, description, path);
  AddChildren(object, description, path);
  return object;
}

// The name stays empty because Build sets it, and the other keys, for plain objects and copies
// alike.
GameObject& ObjectBuilder::BuildPlain(const json&, const std::string&) {
  return engine_.GetWorld().NewObject("", state_);
}

// Clones the template, then sorts the overrides: those without a "type" change the object at once,
// the rest wait for ReadFields.
GameObject& ObjectBuilder::BuildInstance(const json& description, const std::string& path) {
  const json& templateName = description["template"];
  if (!templateName.is_string()) Fail(path, "\"template\" must be a template name");
  const TemplateRef source = store_.GetTemplate(templateName.get<std::string>());
  GameObject& copy = engine_.GetWorld().CloneDetached(*source.prototype, state_);
  if (description.contains("overrides")) {
    const json& overrides = description["overrides"];
    if (!overrides.is_array()) Fail(path, "\"overrides\" must be a list");
    for (const json& change : overrides) {
      if (change.is_object() && !change.contains("type")) {
        ChangeObject(copy, change, path);
      } else {
        // Entries that aren't objects land here too, and ReadFields rejects them.
        pendingOverrides_.push_back({&copy, &change, path});
      }
    }
  }
  return copy;
}

// Paths in an override are relative to the copy: "Lid" in the instance "Room/Crate" is reported as
// "Room/Crate/Lid". Without "object" the path is empty and stands for the instance itself.
void ObjectBuilder::ChangeObject(GameObject& copy, const json& change, const std::string& instancePath) {
  if (change.contains("object") && !change["object"].is_string())
    Fail(instancePath, "override: \"object\" must be a path in the template copy");
  const std::string objectPath = change.contains("object") ? change["object"].get<std::string>() : "";
  GameObject* target = copy.FindChild(objectPath);
  if (!target) Fail(instancePath, "override: no object " + QuotedText(objectPath) + " in the template copy");
  const std::string path = objectPath.empty() ? instancePath : instancePath + "/" + objectPath;
  for (const auto& [key, value] : change.items()) {
    if (std::find(std::begin(kObjectOverrideKeys), std::end(kObjectOverrideKeys), key) ==
        std::end(kObjectOverrideKeys)) {
      Fail(path, "override: unknown key " + QuotedText(key) +
                     " (an override without a \"type\" changes the object: object, tag, layer, active, position, "
                     "rotation, scale, children, before)");
    }
  }
  ApplyCommonKeys(*target, change, path);
  // AddChildren appends, so everything from this index on is new.
  const std::size_t firstAdded = target->children_.size();
  AddChildren(*target, change, path);
  if (!change.contains("before")) return;
  // Siblings wake in list order and a model's parts are listed in order, so added parts can go mid-list.
  const json& before = change["before"];
  if (!change.contains("children")) Fail(path, "override: \"before\" needs \"children\" to place");
  std::vector<GameObject*>& children = target->children_;
  // Taken only after AddChildren, because appending may reallocate the vector and invalidate
  // earlier iterators.
  const auto added = children.begin() + static_cast<std::ptrdiff_t>(firstAdded);
  // The search stops at the first added child, so a new child can't serve as its own anchor. A
  // "before" that isn't a string matches nothing and ends in the error below.
  const auto sibling = std::find_if(children.begin(), added, [&before](const GameObject* child) {
    return before.is_string() && child->Name() == before.get<std::string>();
  });
  if (sibling == added) Fail(path, "override: \"before\": no child " + ShownValue(before) + " of the template copy");
  // Moves the added children ahead of the sibling and keeps the order within both groups: A, B, C
  // with X, Y added before B goes from A, B, C, X, Y to A, X, Y, B, C.
  std::rotate(sibling, added, children.end());
}

// Serves new objects and overrides alike, so an absent key must leave the current value as it is.
void ObjectBuilder::ApplyCommonKeys(GameObject& object, const json& description, const std::string& path) {
  FieldReadContext context{store_, engine_.GetTypes(), file_, path, "", "", {}};
  if (description.contains("tag")) {
    if (!description["tag"].is_string()) Fail(path, "\"tag\" must be a string");
    object.SetTag(description["tag"].get<std::string>());
  }
  if (description.contains("layer")) {
    const json& layer = description["layer"];
    // A layer that isn't a string becomes -1 and shares the error for an unknown name.
    const int index = layer.is_string() ? store_.LayerIndex(layer.get<std::string>()) : -1;
    if (index < 0) Fail(path, "no layer named " + ShownValue(layer) + " in project.json");
    object.SetLayer(index);
  }
  if (description.contains("active")) {
    if (!description["active"].is_boolean()) Fail(path, "\"active\" must be true or false");
    object.activeSelf_ = description["active"].get<bool>();
  }
  Transform& transform = object.GetTransform();
  transform.SetLocalPosition(ReadVectorKey(description, "position", transform.LocalPosition(), context));
  // Guarded by its own check because the zero fallback would otherwise reset a copy's rotation.
  if (description.contains("rotation")) {
    transform.SetLocalRotation(Quaternion::Euler(ReadVectorKey(description, "rotation", Vector3::Zero(), context)));
  }
  transform.SetLocalScale(ReadVectorKey(description, "scale", transform.LocalScale(), context));
}

// Creates the components in list order but leaves their fields for ReadFields. On a template copy
// they join the components it was cloned with.
void ObjectBuilder::AddComponents(GameObject& object, const json& description, const std::string& path) {
  if (!description.contains("components")) return;
  const json& components = description["components"];
  if (!components.is_array()) Fail(path, "\"components\" must be a list");
  for (const json& componentDescription : components) {
    if (!componentDescription.is_object() || !componentDescription.contains("type") ||
        !componentDescription["type"].is_string()) {
      Fail(path, "a component needs a \"type\"");
    }
    const std::string typeName = componentDescription["type"].get<std::string>();
    const TypeInfo* type = engine_.GetTypes().Find(typeName);
    if (!type || type->category != TypeCategory::Component)
      Fail(path, "unknown component type " + QuotedText(typeName));
    Component& component = engine_.GetWorld().AddComponent(object, *type);
    if (componentDescription.contains("enabled")) {
      if (!componentDescription["enabled"].is_boolean())
        Fail(path, QuotedText(typeName) + ": \"enabled\" must be true or false");
      // Set here rather than with the fields, which is why ReadFields reserves "enabled" for these
      // components.
      component.enabled_ = componentDescription["enabled"].get<bool>();
    }
    pendingComponents_.push_back({&component, &componentDescription, path});
  }
}

void ObjectBuilder::AddChildren(GameObject& object, const json& description, const std::string& path) {
  if (!description.contains("children")) return;
  const json& children = description["children"];
  if (!children.is_array()) Fail(path, "\"children\" must be a list");
  for (const json& child : children) Build(child, &object, path);
}

// In template scope a path starts below the first root, so "Lid" is looked up under it. Otherwise
// the first segment names a root: "Room/Door" picks "Room", then finds "Door" in it. The first
// root with that name decides, even if the rest of the path isn't found there.
GameObject* ObjectBuilder::Resolve(std::string_view path) const {
  if (scope_ == Scope::Template) return roots_.empty() ? nullptr : roots_.front()->FindChild(path);
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->Name() != rootName) continue;
    return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

// Components are filled before overrides are applied, so an override has the last word on a field
// both of them set.
void ObjectBuilder::ReadFields() {
  const TypeRegistry& types = engine_.GetTypes();
  auto resolve = [this](std::string_view path) { return Resolve(path); };
  for (const PendingComponent& pending : pendingComponents_) {
    const TypeInfo& type = pending.component->Type();
    FieldReadContext context{store_, types, file_, pending.objectPath, type.name, "", resolve};
    ReadDescribedFields(*pending.description, type, type.componentSelf(pending.component), context,
                        {"type", "enabled"});
  }
  for (const PendingOverride& pending : pendingOverrides_) {
    const json& change = *pending.description;
    if (!change.is_object() || !change.contains("type") || !change["type"].is_string()) {
      Fail(pending.objectPath, "an override needs the \"type\" of the component it changes");
    }
    const std::string objectPath =
        change.contains("object") && change["object"].is_string() ? change["object"].get<std::string>() : "";
    GameObject* target = pending.instanceRoot->FindChild(objectPath);
    if (!target) Fail(pending.objectPath, "override: no object " + QuotedText(objectPath) + " in the template copy");
    const std::string typeName = change["type"].get<std::string>();
    Component* component = nullptr;
    // Takes the first component whose type name matches exactly; a second one of the same type on
    // the object can't be reached by an override.
    for (const auto& candidate : target->Components()) {
      if (candidate->Type().name == typeName) {
        component = candidate.get();
        break;
      }
    }
    const std::string targetPath = objectPath.empty() ? pending.objectPath : pending.objectPath + "/" + objectPath;
    if (!component) Fail(targetPath, "override: no " + QuotedText(typeName) + " component to change");
    FieldReadContext context{store_, types, file_, targetPath, typeName, "", resolve};
    ReadDescribedFields(change, component->Type(), component->Type().componentSelf(component), context,
                        {"type", "object"});
  }
  // Checked after all fields are read and before the roots are handed over, so an error thrown
  // here still leaves them to the destructor.
  FieldReadContext bounds{store_, types, file_, "", "", "", {}};
  for (const GameObject* root : roots_) CheckWorldBounds(*root, bounds);
  // From here on the destructor leaves the roots alone.
  handedOver_ = true;
}

}  // namespace ravelmoor
