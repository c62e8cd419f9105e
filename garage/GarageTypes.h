#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the catalogues, statistics, paint and the garage screens, under the names content files use.
void RegisterGarageTypes(TypeRegistry& types);

}  // namespace ravelmoor
