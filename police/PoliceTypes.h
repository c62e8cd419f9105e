#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the pools, the police spawner, the police drivers and the helicopters, under the names content files
// use.
void RegisterPoliceTypes(TypeRegistry& types);

}  // namespace ravelmoor
