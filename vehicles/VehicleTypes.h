#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the vehicles, their input and the driver on foot, under the names content files use.
void RegisterVehicleTypes(TypeRegistry& types);

}  // namespace ravelmoor
