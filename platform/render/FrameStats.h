#pragma once

namespace ravelmoor {

// Figures of the last drawn frame.
struct FrameStats {
  int drawCalls = 0;         // every draw call, shadow pass included
  int shadowDrawCalls = 0;   // of them, the shadow pass's
  int instances = 0;         // meshes, merged scenery pieces, particles and mark pieces drawn in the main pass
  int seeThroughPieces = 0;  // merged pieces drawn blended because they stand before the camera's subject
};

}  // namespace ravelmoor
