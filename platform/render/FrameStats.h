#pragma once

namespace ravelmoor {

// Figures of the last drawn frame.
struct FrameStats {
  int drawCalls = 0;        // every draw call, shadow pass included
  int shadowDrawCalls = 0;  // of them, the shadow pass's
  int instances = 0;        // meshes, merged scenery pieces, particles and mark pieces drawn in the main pass
};

}  // namespace ravelmoor
