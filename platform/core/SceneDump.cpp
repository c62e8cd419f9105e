/*
 * Turns the world into one JSON text by visiting its objects and collecting their components'
 * described fields through the engine's type registry.
 */
#include "platform/core/SceneDump.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/content/FieldValues.h"
#include "platform/core/World.h"

namespace ravelmoor {

std::string DumpSceneJson(const World& world) {
  using nlohmann::json;
  const TypeRegistry& types = world.GetEngine().GetTypes();
  json objects = json::array();
  world.ForEachObject([&](GameObject& object) {
    const Vector3 position = object.GetTransform().Position();
    json components = json::array();
    for (const auto& component : object.Components()) {
      // Fields are read through the pointer that componentSelf returns, not through the Component
      // pointer itself.
      const TypeInfo& type = component->Type();
      components.push_back({{"type", type.name},
                            {"enabled", component->IsEnabled()},
                            {"fields", WriteDescribedFields(type, type.componentSelf(component.get()), types)}});
    }
    // "active" is the state in the hierarchy, so an object under an inactive parent shows false
    // whatever its own flag.
    objects.push_back({{"path", object.Path()},
                       {"name", object.Name()},
                       {"tag", object.Tag()},
                       {"active", object.IsActiveInHierarchy()},
                       {"position", json::array({position.x, position.y, position.z})},
                       {"components", std::move(components)}});
  });
  // nlohmann::json sorts object keys, so "objects" is written before "scene". dump throws on text
  // that is not valid UTF-8.
  return json{{"scene", world.ActiveSceneName()}, {"objects", std::move(objects)}}.dump(2) + "\n";
}

}  // namespace ravelmoor
