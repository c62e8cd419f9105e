#pragma once

namespace ravelmoor {

class TypeRegistry;

// Makes "AudioSource" and "AudioListener" nameable in content.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace ravelmoor
