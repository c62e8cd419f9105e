#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the advert, analytics and game-services components and their screens, under the names content files use.
void RegisterServiceTypes(TypeRegistry& types);

}  // namespace ravelmoor
