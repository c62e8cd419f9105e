#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the music controller, the listener and the vehicles' sound, under the names content files use.
void RegisterGameAudioTypes(TypeRegistry& types);

}  // namespace ravelmoor
