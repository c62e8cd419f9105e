#pragma once

namespace ravelmoor {

class Engine;

// The report's "services.*" figures: adverts shown, rewards granted, sign-in, events, posts.
void AddServicesFigures(Engine& engine);

}  // namespace ravelmoor
