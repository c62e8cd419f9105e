#pragma once

#include <cstdint>

namespace ravelmoor {

// Figures of the last drawn frame.
struct FrameStats {
  int drawCalls = 0;                 // every draw call, shadow pass included
  int shadowDrawCalls = 0;           // of them, the shadow pass's
  int instances = 0;                 // meshes, merged scenery pieces, particles and mark pieces drawn in the main pass
  int seeThroughPieces = 0;          // merged pieces drawn blended because they stand before the camera's subject
  std::int64_t triangles = 0;        // sent in the main pass, sprites included
  std::int64_t shadowTriangles = 0;  // sent in the shadow pass
  // Fragments that passed the depth test in the main pass (overlays not included), or −1 where
  // they were not counted (see Renderer::CountFragments).
  std::int64_t fragments = -1;
  std::int64_t bufferBytes = 0;   // vertex, index and instance buffers the renderer holds
  std::int64_t textureBytes = 0;  // its textures, the shadow map and the frame's colour and depth
};

}  // namespace ravelmoor
