#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/render/OverlayPass.h"

namespace ravelmoor {

class RenderWorld;

// Draws the RenderWorld on OpenGL 3.3 core or OpenGL ES 3.0, whichever the current context is:
// the sun's shadow pass, the lit scene (merged scenery, instanced renderers, sprites, then
// blended particles and trail marks), both culled to what the camera sees, then every overlay
// pass, into a frame of its own that the window shows and screenshots read. GPU objects are
// made when first needed. Needs a current GL context for its whole life.
class Renderer {
 public:
  explicit Renderer(RenderWorld& world);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False, with the reason in `error`, when the shaders cannot be built on this GL.
  bool Initialise(std::string& error);

  // Overlays are drawn after the scene in the order they were added. A pass must be removed
  // before it is destroyed.
  void AddOverlayPass(OverlayPass& pass);
  void RemoveOverlayPass(OverlayPass& pass);

  // Draws one frame of `size` pixels; `gameTime` is the scaled game time (trail fading).
  // The same as PrepareFrame, then DrawPreparedFrame.
  void RenderFrame(Viewport size, double gameTime);
  // Builds the frame's draw list without drawing it: what fades from frame to frame moves on, so
  // that a frame drawn later looks as it would after every frame before it was drawn. For frames
  // nobody sees, such as those before an offscreen screenshot.
  void PrepareFrame(Viewport size, double gameTime);
  // Copies the last frame to the window's framebuffer of `drawable` pixels, scaled to fit with
  // its shape kept (see FrameFit).
  void PresentTo(Viewport drawable);
  // The last frame's pixels as the window shows them: RGBA with alpha 255, bottom row first.
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;
  Viewport FrameSize() const;
  // Waits until the GL has drawn everything sent so far, for timing whole frames.
  void Finish() const;
  const FrameStats& LastFrameStats() const;
  // Counts the main pass's fragments into the frame's figures, on desktop OpenGL only. Each
  // counted frame waits for the GL to finish it, so it is for measuring.
  void CountFragments(bool count);

 private:
  struct Gl;
  // Draws the prepared frame, once.
  void DrawPreparedFrame();

  RenderWorld& world_;
  std::vector<OverlayPass*> overlays_;
  std::unique_ptr<Gl> gl_;
};

}  // namespace ravelmoor
