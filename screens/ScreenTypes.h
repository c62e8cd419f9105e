#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the scene flow and the screens, under the names content files use.
void RegisterScreenTypes(TypeRegistry& types);

}  // namespace ravelmoor
