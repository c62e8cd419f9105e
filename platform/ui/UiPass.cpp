/*
 * Turns the quads that UiSystem builds for a frame into OpenGL draw calls. Draw fetches the list,
 * creates the GL objects if there are none yet, refreshes the atlas texture, streams all corners
 * into one vertex buffer and then issues a call per run of quads that share a texture. The zero or
 * non-zero program_ tells whether the GL objects exist, and failed_ stops further attempts until
 * ReleaseGl clears both.
 */
#include "platform/ui/UiPass.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

namespace {

// Has to match the attribute pointers in CreateGl and the values Draw writes per corner.
constexpr int kFloatsPerVertex = 8;

// Pixels become clip coordinates without a flip, as both have y upward: in a viewport 1280 wide, x
// = 960 gives 960 / 1280 * 2 - 1 = 0.5.
constexpr const char* kVertexSource = R"(precision mediump float;
layout(location = 0) in vec2 position;  // pixels, bottom-left origin
layout(location = 1) in vec2 atlasCoordinate;
layout(location = 2) in vec4 vertexColor;
uniform vec2 viewportSize;
out vec2 uv;
out vec4 color;
void main() {
  uv = atlasCoordinate;
  color = vertexColor;
  gl_Position = vec4(position / viewportSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage: a colour alpha of 0.5 over a texel of 0.5 gives
// 0.25. Solid quads point at a white texel, so their colour passes unchanged. A picture multiplies
// all four channels instead.
constexpr const char* kFragmentSource = R"(precision mediump float;
uniform sampler2D atlas;
uniform float picture;  // 1 while a picture's own texture is bound instead of the atlas
in vec2 uv;
in vec4 color;
out vec4 fragmentColor;
void main() {
  vec4 texel = texture(atlas, uv);
  fragmentColor = picture > 0.5 ? color * texel : vec4(color.rgb, color.a * texel.r);
}
)";

// Acts on whatever texture is bound, so bind first. The minifying filter must be set: GL's default
// expects mipmaps, and a texture with only level 0 would be incomplete. Clamping keeps the
// opposite edge from bleeding in at the border.
void SetSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

const char* UiPass::VertexSource() { return kVertexSource; }
const char* UiPass::FragmentSource() { return kFragmentSource; }

bool UiPass::CreateGl() {
  // Desktop GL 3.3 and GLES 3.0 read the same shader bodies; only the version line differs.
  const shaders::ShaderProfile profile =
      epoxy_is_desktop_gl() ? shaders::ShaderProfile::Desktop330 : shaders::ShaderProfile::Es300;
  const std::string vertexSource = shaders::WithProfile(kVertexSource, profile);
  const std::string fragmentSource = shaders::WithProfile(kFragmentSource, profile);
  std::string error;
  // A failed link yields 0 and leaves its reason in error. Nothing else has been created by then,
  // and Draw remembers the failure so that the message is not logged every frame.
  program_ = GlProgram::Link(vertexSource.c_str(), fragmentSource.c_str(), error);
  if (!program_) {
    ui_.GetLog().Error("UiPass: the user-interface shaders do not build: " + error);
    return false;
  }
  viewportUniform_ = glGetUniformLocation(program_, "viewportSize");
  atlasUniform_ = glGetUniformLocation(program_, "atlas");
  pictureUniform_ = glGetUniformLocation(program_, "picture");

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array must be bound first, because it records the index buffer binding and the
  // attribute pointers, and each pointer captures the vertex buffer bound at that moment.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  // Eight floats make a stride of 32 bytes: position at byte 0, atlas coordinate at 8, colour at
  // 16.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  // Unbound so that later index buffer bindings elsewhere do not alter this vertex array.
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  SetSampling();
  return true;
}

unsigned UiPass::TextureOf(const Sprite& picture) {
  // Pictures are told apart by address. The pixels are read at the first use and the texture is
  // kept until ReleaseGl.
  for (const auto& [sprite, texture] : pictureTextures_) {
    if (sprite == &picture) return texture;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  SetSampling();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.PictureWidth(), picture.PictureHeight(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.PicturePixels().data());
  pictureTextures_.emplace_back(&picture, texture);
  return texture;
}

void UiPass::UploadAtlasIfChanged() {
  const FontAtlas& font = ui_.Font();
  // The atlas is uploaded again only when the font's version differs from the one last sent.
  if (atlasVersion_ == font.Version()) return;
  atlasVersion_ = font.Version();
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Rows of one-byte texels are packed without padding, while GL's default alignment of 4 would
  // expect each row to start on a multiple of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font.IsLoaded()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
  } else {
    // Without a font, solid quads still draw from a one-texel white atlas.
    const unsigned char white = 255;
    // With clamping, every u and v reads this one texel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  }
}

void UiPass::Draw(const Viewport& viewport) {
  // An empty viewport is left out here, as the vertex shader divides by its size.
  if (failed_ || viewport.width <= 0 || viewport.height <= 0) return;
  const UiDrawList& drawList = ui_.BuildDrawList(viewport.width, viewport.height);
  lastQuadCount_ = static_cast<int>(drawList.Quads().size());
  // Leaves before CreateGl, so an empty interface needs no GL objects; the quad count is already
  // up to date.
  if (drawList.Quads().empty()) return;
  if (!program_ && !CreateGl()) {
    failed_ = true;
    return;
  }
  UploadAtlasIfChanged();

  vertices_.clear();
  for (const UiQuad& quad : drawList.Quads()) {
    for (const UiVertex& corner : quad.corners) {
      // A quad has one colour, repeated for each corner because the attributes are read per
      // vertex.
      vertices_.insert(vertices_.end(), {corner.x, corner.y, corner.u, corner.v, quad.color.r, quad.color.g,
                                         quad.color.b, quad.color.a});
    }
  }
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  if (lastQuadCount_ > indexedQuads_) {
    // Two triangles per quad, 0-1-2 and 0-2-3; grown, never shrunk.
    std::vector<unsigned> indices;
    // Doubling keeps rebuilds rare: with room for 10 quads, an 11th makes room for 20, which is
    // 120 indices. The pattern is the same for any list, so the buffer is reused until a longer
    // list comes.
    indexedQuads_ = std::max(lastQuadCount_, indexedQuads_ * 2);
    indices.reserve(static_cast<std::size_t>(indexedQuads_) * 6);
    for (unsigned quad = 0; quad < static_cast<unsigned>(indexedQuads_); ++quad) {
      const unsigned first = quad * 4;
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // Relies on the vertex array bound above, which records this binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
  }

  glUseProgram(program_);
  glUniform2f(viewportUniform_, static_cast<float>(viewport.width), static_cast<float>(viewport.height));
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(atlasUniform_, 0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The quads are layered by list order alone, so neither depth nor facing may reject one.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  DrawRuns(drawList);
  glBindVertexArray(0);
}

// One draw call per run of quads on the same texture: the whole list, unless pictures cut it.
void UiPass::DrawRuns(const UiDrawList& drawList) {
  const std::vector<UiQuad>& quads = drawList.Quads();
  std::size_t first = 0;
  while (first < quads.size()) {
    // Runs join neighbours only; sorting by texture would change which quad covers which. Two
    // atlas quads, a picture and another atlas quad make three calls, starting at quads 0, 2 and
    // 3.
    const Sprite* picture = quads[first].picture;
    std::size_t end = first + 1;
    while (end < quads.size() && quads[end].picture == picture) ++end;
    // TextureOf may bind a new texture while uploading it, so it is evaluated before this bind
    // settles what is drawn.
    glBindTexture(GL_TEXTURE_2D, picture ? TextureOf(*picture) : atlasTexture_);
    glUniform1f(pictureUniform_, picture ? 1.0f : 0.0f);
    // The offset is in bytes: a run that starts at quad 2 begins at 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(unsigned)));
    first = end;
  }
}

void UiPass::ReleaseGl() {
  if (program_) glDeleteProgram(program_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  for (const auto& entry : pictureTextures_) glDeleteTextures(1, &entry.second);
  pictureTextures_.clear();
  // A zero program_ makes the next Draw call CreateGl.
  program_ = vertexArray_ = vertexBuffer_ = indexBuffer_ = atlasTexture_ = 0;
  // The atlas version and index count describe the contents of deleted objects, so they start over
  // with them; otherwise the new texture and index buffer could stay unfilled.
  atlasVersion_ = -1;
  indexedQuads_ = 0;
  failed_ = false;
}

}  // namespace ravelmoor
