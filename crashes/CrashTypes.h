#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of crash handling, wrecks, pop-ups and breakable scenery, under the names content files use.
void RegisterCrashTypes(TypeRegistry& types);

}  // namespace ravelmoor
