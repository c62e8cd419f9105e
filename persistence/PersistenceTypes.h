#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the save component, under the names content files use.
void RegisterPersistenceTypes(TypeRegistry& types);

}  // namespace ravelmoor
