#pragma once

#include <string>

namespace ravelmoor {

class World;

// Every live object, depth first, as JSON: path, name, tag, active, world position, and each
// component with its enabled flag and declared fields.
std::string DumpSceneJson(const World& world);

}  // namespace ravelmoor
