#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the replay controls and the best-run replay, under the names content files use.
void RegisterReplayTypes(TypeRegistry& types);

}  // namespace ravelmoor
