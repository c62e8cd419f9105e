#pragma once

namespace ravelmoor {

class TypeRegistry;

// Makes the animator and its records nameable in content ("Animator").
void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace ravelmoor
