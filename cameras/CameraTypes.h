#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the chase, third-person and menu cameras, under the names content files use.
void RegisterCameraTypes(TypeRegistry& types);

}  // namespace ravelmoor
