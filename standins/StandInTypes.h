#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the stand-ins' own screens: the consent form and the advert panel, under the names content files use.
void RegisterStandInTypes(TypeRegistry& types);

}  // namespace ravelmoor
