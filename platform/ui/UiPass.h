#pragma once

#include <utility>
#include <vector>

#include "platform/render/OverlayPass.h"

namespace ravelmoor {

class Sprite;
class UiDrawList;
class UiSystem;

// Draws the user interface's draw list over the 3D frame: one texture (the glyph atlas with its
// white block), one vertex buffer, one draw call, and a texture and call more for each picture
// (an Image's, made once per picture). GL objects are made at the first Draw, so the
// UI runs as data without a context; the shaders stay within OpenGL ES 3.0.
class UiPass : public OverlayPass {
 public:
  explicit UiPass(UiSystem& ui) : ui_(ui) {}
  // Leaves GL objects to the context that owns them: the context may already be gone.
  ~UiPass() override = default;

  void Draw(const Viewport& viewport) override;
  // Deletes the GL objects while their context is current; the next Draw makes them again.
  void ReleaseGl();
  int LastQuadCount() const { return lastQuadCount_; }
  // The shader bodies, without their version line (see shaders::WithProfile).
  static const char* VertexSource();
  static const char* FragmentSource();

 private:
  bool CreateGl();
  void UploadAtlasIfChanged();
  unsigned TextureOf(const Sprite& picture);
  void DrawRuns(const UiDrawList& drawList);

  UiSystem& ui_;
  std::vector<float> vertices_;  // per vertex: x, y, u, v, r, g, b, a
  unsigned program_ = 0;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned atlasTexture_ = 0;
  int viewportUniform_ = -1;
  int atlasUniform_ = -1;
  int pictureUniform_ = -1;
  std::vector<std::pair<const Sprite*, unsigned>> pictureTextures_;
  int atlasVersion_ = -1;
  int indexedQuads_ = 0;
  int lastQuadCount_ = 0;
  bool failed_ = false;
};

}  // namespace ravelmoor
