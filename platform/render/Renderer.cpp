/*
 * Draws the render world with OpenGL into a framebuffer of its own, which can then be shown in a
 * window or read back. A frame has two halves: PrepareFrame picks the camera, light and matrices
 * and builds the draw list, then DrawPreparedFrame uploads what the passes need and runs them:
 * shadow map, opaque geometry, sprites, see-through pieces, effects, overlays. The steps share the
 * Gl struct, whose lists of GPU batches match the draw list's batches by index. Initialise has to
 * succeed before the first frame, and the same GL context must be current for the drawing calls
 * and the destructor.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameFit.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SpriteRenderer.h"

namespace ravelmoor {
namespace {

// Sprite pictures use texture unit 0, so the shadow map and the part texels get units of their own
// and binding a sprite does not displace them.
constexpr int kShadowTextureUnit = 1;
constexpr int kPartTextureUnit = 2;
constexpr GLuint kPartAttribute = 8;      // a model vertex's part and whether it casts; others read (−1, 1)
constexpr int kSpritePictureSize = 64;    // texels along each edge of a generated picture
constexpr GLuint kMaterialAttribute = 7;  // a merged vertex's palette slot; instanced meshes read −1

// The buffers of one mesh, found in Gl::meshes at the index given by the mesh's id. A vertexBuffer
// of 0 means the mesh has not been sent yet.
struct GpuMesh {
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::int64_t vertexCount = 0;
  GLuint partBuffer = 0;  // models only
};

// A model program's uniforms: the part texels, parts per copy and the first copy's texel.
struct PartUniforms {
  int parts = -1, count = -1, first = -1;
};

// The GPU side of one DrawBatch: its instance buffer and the vertex array that joins it to the mesh.
struct GpuBatch {
  GLuint vertexArray = 0;
  GLuint instanceBuffer = 0;
  std::size_t capacity = 0;  // instances the buffer holds
  // The mesh the vertex array currently points at. −1 matches no mesh, so the first upload always
  // sets up the attributes.
  int meshId = -1;
};

// A sprite's texture, keyed by the sprite's address. It is made when the sprite is first drawn and
// kept until Gl is destroyed.
struct SpriteTexture {
  const Sprite* sprite = nullptr;
  GLuint texture = 0;
  std::int64_t bytes = 0;
};

// Locations in the lit program, filled in by Initialise. OpenGL gives −1 for a uniform the program
// does not use, and setting a uniform at −1 does nothing.
struct LitUniforms {
  int viewProjection = -1, lightViewProjection = -1, color = -1, toLight = -1, lightColor = -1, ambient = -1;
  int shadowMode = -1, shadowStrength = -1, shadowTexel = -1, shadowMap = -1, palette = -1;
  PartUniforms part;
};

// The merged scenery's buffers and the vertex array that reads them.
struct GpuMerged {
  GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
};

}  // namespace

// Owns the GL objects and carries the state from one step of a frame to the next. The steps rely
// on each other's GL state, such as the program in use, so they cannot be reordered freely.
struct Renderer::Gl {
  GlProgram lit, depth, sprite;
  LitUniforms litUniforms;
  int depthLightViewProjection = -1;
  PartUniforms depthPart;
  int spriteModelViewProjection = -1, spriteColor = -1, spritePicture = -1;
  std::unique_ptr<ShadowMap> shadowMap;
  DrawList drawList;
  std::vector<GpuMesh> meshes;
  GpuMerged merged;
  // Slot i of seenBatches and of shadowBatches both serve instanced batch i. They need separate
  // instance buffers because both sets are uploaded before either pass draws.
  std::vector<GpuBatch> seenBatches, shadowBatches, effectBatches, modelBatches;
  GLuint partTexture = 0;
  int partRows = 0;  // rows the part texture holds
  float palette[MergedScenery::kPaletteSize * 4] = {};
  GLuint quadArray = 0, quadBuffer = 0;
  std::vector<SpriteTexture> spriteTextures;
  GLuint plainTexture = 0;
  std::vector<std::uint8_t> pictureScratch;
  GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
  Viewport frameSize;
  FrameStats stats;
  bool countFragments = false;
  GLuint fragmentQuery = 0;
  std::int64_t mergedBytes = 0;
  bool mergedUnsent = false;  // rebuilt in a frame only prepared
  // The frame PrepareFrame built for DrawPreparedFrame.
  struct Prepared {
    // Set by PrepareFrame and cleared when the frame is drawn. Drawing twice after one preparation
    // therefore does nothing the second time, and the next PrepareFrame can tell that a frame was
    // dropped.
    bool pending = false;
    double gameTime = 0;
    // Camera and light are plain pointers taken when the frame is prepared and read again when it
    // is drawn, so both objects must stay alive in between.
    const Camera* camera = nullptr;
    const Light* light = nullptr;
    int shadowMode = 0;
    Matrix4 viewProjection, lightViewProjection;
  };
  Prepared prepared;

  ~Gl();
  const GpuMesh& MeshBuffers(const Mesh& mesh);
  void Upload(const DrawBatch& batch, const std::vector<InstanceData>& instances, GpuBatch& gpu);
  void UploadMerged();
  int Draw(const std::vector<DrawBatch>& batches, std::size_t count, std::vector<GpuBatch>& gpu, bool shadowPass);
  int DrawMerged(const std::vector<DrawRange>& ranges, bool shadowPass);
  void UploadModel(const ModelBatch& model, GpuBatch& gpu);
  void UploadPartTexels();
  int DrawModels(bool shadowPass, const PartUniforms& uniforms);
  GLuint TextureFor(const Sprite* sprite);
  void EnsureFrame(Viewport size);

  // The steps of one frame, in order.
  void UploadBatches();
  void DrawShadowPass(const Matrix4& lightViewProjection);
  void SetPalette();
  void BeginScenePass(const Camera* camera);
  void SetLighting(const Matrix4& viewProjection, const Light* light, int shadowMode,
                   const Matrix4& lightViewProjection);
  void DrawOpaque();
  void DrawSprites(const RenderWorld& world, const Matrix4& viewProjection);
  void DrawSeeThrough();
  void DrawEffects();
  void DrawOverlays(const std::vector<OverlayPass*>& overlays);
  void CountMemory();
};

// The glDelete calls ignore the name 0, so objects that were never made, such as the part buffer
// of an ordinary mesh, need no test.
Renderer::Gl::~Gl() {
  for (const GpuMesh& mesh : meshes) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.partBuffer);
  }
  glDeleteTextures(1, &partTexture);
  glDeleteVertexArrays(1, &merged.vertexArray);
  glDeleteBuffers(1, &merged.vertexBuffer);
  glDeleteBuffers(1, &merged.indexBuffer);
  for (auto* list : {&seenBatches, &shadowBatches, &effectBatches, &modelBatches}) {
    for (const GpuBatch& batch : *list) {
      glDeleteVertexArrays(1, &batch.vertexArray);
      glDeleteBuffers(1, &batch.instanceBuffer);
    }
  }
  for (const SpriteTexture& entry : spriteTextures) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &plainTexture);
  glDeleteQueries(1, &fragmentQuery);
  glDeleteVertexArrays(1, &quadArray);
  glDeleteBuffers(1, &quadBuffer);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &colorBuffer);
  glDeleteRenderbuffers(1, &depthBuffer);
}

// Sends a mesh the first time it is asked for and returns the stored buffers from then on, so
// later edits to its vertices are not picked up. The reference points into a vector that a later
// call may grow, so it must not be held across calls.
const GpuMesh& Renderer::Gl::MeshBuffers(const Mesh& mesh) {
  // Ids index the vector directly: id 5 with three entries present grows it to six, leaving the
  // new slots empty until their meshes are asked for.
  if (mesh.id >= static_cast<int>(meshes.size())) meshes.resize(static_cast<std::size_t>(mesh.id) + 1);
  GpuMesh& gpu = meshes[static_cast<std::size_t>(mesh.id)];
  if (gpu.vertexBuffer == 0) {
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The index buffer binding is part of whichever vertex array is bound, so this changes the
    // caller's array. Upload binds its own index buffer again after calling here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertexCount = static_cast<std::int64_t>(mesh.vertices.size());
    if (!mesh.vertexParts.empty()) {
      glGenBuffers(1, &gpu.partBuffer);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.partBuffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertexParts.size() * sizeof(float)),
                   mesh.vertexParts.data(), GL_STATIC_DRAW);
    }
  }
  return gpu;
}

namespace {

// Attributes 0 and 1 of the bound vertex array, from the mesh's vertex buffer.
void BindPositionsAndNormals(const GpuMesh& mesh) {
  // glVertexAttribPointer remembers the buffer bound at the time of the call, so this bind must
  // come first. The caller must already have bound the vertex array to fill.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
}

}  // namespace

// Prepares one batch for an instanced draw: makes its vertex array on first use, points it at the
// batch's mesh and copies the instances over. The instances are a parameter because the same batch
// is sent once for the view and once for the shadow map.
void Renderer::Gl::Upload(const DrawBatch& batch, const std::vector<InstanceData>& instances, GpuBatch& gpu) {
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.instanceBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  // Slots go by position in the draw list, so a slot may meet a different mesh from one frame to
  // the next. Only then are the attribute pointers set again.
  if (gpu.meshId != batch.mesh->id) {
    const GpuMesh& mesh = MeshBuffers(*batch.mesh);
    glBindVertexArray(gpu.vertexArray);
    BindPositionsAndNormals(mesh);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
    // The model matrix takes four attributes, 2 to 5, each reading four floats at 0, 16, 32 and 48
    // bytes into the matrix. The divisor of 1 moves them on once per instance instead of once per
    // vertex.
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(2 + column);
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<const void*>(offsetof(InstanceData, model) + column * 4 * sizeof(float)));
      glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, tint)));
    glVertexAttribDivisor(6, 1);
    gpu.meshId = batch.mesh->id;
  }
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
  const std::size_t count = instances.size();
  // Storage at least doubles when outgrown: going from 100 instances to 101 allocates room for
  // 200, so a slowly rising count does not reallocate every frame. The buffer keeps its name, so
  // the pointers set above stay valid.
  if (count > gpu.capacity) {
    gpu.capacity = std::max(count, gpu.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.capacity * sizeof(InstanceData)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (count > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), instances.data());
  }
  // Unbinding keeps later index buffer binds from changing this vertex array.
  glBindVertexArray(0);
}

// Sets up the vertex array for a model's mesh. There is no instance buffer, since what differs
// between copies comes from the part texture, so a slot that still holds the same mesh needs no
// work.
void Renderer::Gl::UploadModel(const ModelBatch& model, GpuBatch& gpu) {
  if (gpu.meshId == model.mesh->id) return;
  if (gpu.vertexArray == 0) glGenVertexArrays(1, &gpu.vertexArray);
  const GpuMesh& mesh = MeshBuffers(*model.mesh);
  glBindVertexArray(gpu.vertexArray);
  BindPositionsAndNormals(mesh);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.partBuffer);
  glEnableVertexAttribArray(kPartAttribute);
  glVertexAttribPointer(kPartAttribute, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBindVertexArray(0);
  gpu.meshId = model.mesh->id;
}

void Renderer::Gl::UploadPartTexels() {
  const std::vector<float>& texels = drawList.PartTexels();
  // A texel is four floats. The division rounds down, so only whole rows are sent and the draw
  // list has to fill its last row.
  const int rows = static_cast<int>(texels.size() / (4 * DrawList::kPartTexelsPerRow));
  if (rows == 0) return;
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kPartTextureUnit));
  if (partTexture == 0) glGenTextures(1, &partTexture);
  glBindTexture(GL_TEXTURE_2D, partTexture);
  // The texture at least doubles when outgrown: five rows with room for four allocates eight. The
  // new storage starts without contents, which is harmless because all the rows in use are sent
  // right after.
  if (rows > partRows) {
    partRows = std::max(rows, partRows * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, DrawList::kPartTexelsPerRow, partRows, 0, GL_RGBA, GL_FLOAT, nullptr);
    // The texels are data that must be read exactly, not blended with their neighbours. The
    // default minifying filter would also expect mipmaps, and there are none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, DrawList::kPartTexelsPerRow, rows, GL_RGBA, GL_FLOAT, texels.data());
  // The part texture stays bound on its own unit for both passes, while unit 0 becomes active
  // again because TextureFor binds to the active unit.
  glActiveTexture(GL_TEXTURE0);
}

// Draws each model with a single instanced call for all its copies. The matching program must
// already be in use, with its own uniform locations passed in. Triangles and instances are added
// to the stats here, but the call count is returned for the caller to add.
int Renderer::Gl::DrawModels(bool shadowPass, const PartUniforms& uniforms) {
  int calls = 0;
  // Models have no palette slot either; their arrays leave the attribute off.
  glVertexAttrib4f(kMaterialAttribute, -1, 0, 0, 1);
  glUniform1i(uniforms.parts, kPartTextureUnit);
  if (!shadowPass) glUniform4f(litUniforms.color, 1, 1, 1, 1);
  const auto& models = drawList.ModelBatches();
  for (std::size_t i = 0; i < models.size(); ++i) {
    const ModelBatch& model = models[i];
    const int copies = shadowPass ? model.ShadowCount() : model.SeenCount();
    if (copies == 0 || (shadowPass && !model.castShadows)) continue;
    glUniform1i(uniforms.count, model.PartCount());
    // The copies seen by the camera and those casting shadows start at different texels, so the
    // pass decides which start is given.
    glUniform1i(uniforms.first, static_cast<GLint>(shadowPass ? model.shadowFirst : model.seenFirst));
    glBindVertexArray(modelBatches[i].vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(model.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            copies);
    ++calls;
    const auto triangles = static_cast<std::int64_t>(model.mesh->indices.size() / 3) * copies;
    if (shadowPass) {
      stats.shadowTriangles += triangles;
    } else {
      // Every part of every copy counts as an instance: three copies of a model with five parts
      // add 15.
      stats.instances += copies * model.PartCount();
      stats.triangles += triangles;
    }
  }
  glBindVertexArray(0);
  return calls;
}

// Replaces the whole merged scenery on the GPU. The attribute pointers are set only once, as the
// buffers keep their names and just their contents change.
void Renderer::Gl::UploadMerged() {
  const MergedScenery& scenery = drawList.Merged();
  if (merged.vertexArray == 0) {
    glGenVertexArrays(1, &merged.vertexArray);
    glGenBuffers(1, &merged.vertexBuffer);
    glGenBuffers(1, &merged.indexBuffer);
    glBindVertexArray(merged.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, merged.vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                          reinterpret_cast<const void*>(offsetof(MergedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                          reinterpret_cast<const void*>(offsetof(MergedVertex, normal)));
    glEnableVertexAttribArray(kMaterialAttribute);
    glVertexAttribPointer(kMaterialAttribute, 1, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                          reinterpret_cast<const void*>(offsetof(MergedVertex, material)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged.indexBuffer);
  }
  // Binding the vertex array also brings back the index buffer it remembers, which is why the
  // index upload below has no bind of its own.
  glBindVertexArray(merged.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, merged.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scenery.Vertices().size() * sizeof(MergedVertex)),
               scenery.Vertices().data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scenery.Indices().size() * sizeof(std::uint32_t)),
               scenery.Indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Kept for CountMemory, because the scenery is uploaded only in some frames but counted in each
  // one drawn.
  mergedBytes = static_cast<std::int64_t>(scenery.Vertices().size() * sizeof(MergedVertex) +
                                          scenery.Indices().size() * sizeof(std::uint32_t));
}

// Draws the first count batches with one instanced call each. Entry i of gpu must have been
// uploaded from batch i this frame. The count is separate because the effect pass uses its own
// batch count instead of the list's size.
int Renderer::Gl::Draw(const std::vector<DrawBatch>& batches, std::size_t count, std::vector<GpuBatch>& gpu,
                       bool shadowPass) {
  int calls = 0;
  // Instanced meshes have no palette slot; the attribute's array is off in their vertex arrays.
  glVertexAttrib4f(kMaterialAttribute, -1, 0, 0, 1);
  for (std::size_t i = 0; i < count; ++i) {
    const DrawBatch& batch = batches[i];
    const std::vector<InstanceData>& instances = shadowPass ? batch.shadowInstances : batch.instances;
    // UploadBatches skips empty instance lists too, so the slot of such a batch may still have no
    // vertex array or hold an earlier frame's instances.
    if (instances.empty() || (shadowPass && !batch.castShadows)) continue;
    if (!shadowPass) {
      const Color color = batch.CurrentColor();
      glUniform4f(litUniforms.color, color.r, color.g, color.b, color.a);
    }
    glBindVertexArray(gpu[i].vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++calls;
    // A mesh of 36 indices is 12 triangles, so ten instances count as 120.
    const auto triangles = static_cast<std::int64_t>(batch.mesh->indices.size() / 3 * instances.size());
    if (shadowPass) {
      stats.shadowTriangles += triangles;
    } else {
      stats.instances += static_cast<int>(instances.size());
      stats.triangles += triangles;
    }
  }
  glBindVertexArray(0);
  return calls;
}

// Draws stretches of the merged index buffer, one call per range, and returns the number of calls.
// The lit or depth program must already be in use.
int Renderer::Gl::DrawMerged(const std::vector<DrawRange>& ranges, bool shadowPass) {
  if (ranges.empty()) return 0;
  // Merged vertices are in world space: the instance attributes, whose arrays are off here,
  // read as the identity placement and a white tint.
  glVertexAttrib4f(2, 1, 0, 0, 0);
  glVertexAttrib4f(3, 0, 1, 0, 0);
  glVertexAttrib4f(4, 0, 0, 1, 0);
  glVertexAttrib4f(5, 0, 0, 0, 1);
  glVertexAttrib4f(6, 1, 1, 1, 1);
  if (!shadowPass) glUniform4f(litUniforms.color, 1, 1, 1, 1);
  glBindVertexArray(merged.vertexArray);
  for (const DrawRange& range : ranges) {
    // With an index buffer bound, the last argument is a byte offset into it: a firstIndex of 300
    // starts at byte 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t)));
    (shadowPass ? stats.shadowTriangles : stats.triangles) += range.indexCount / 3;
  }
  glBindVertexArray(0);
  if (!shadowPass) stats.instances += drawList.MergedPiecesSeen();
  return static_cast<int>(ranges.size());
}

// Finds the sprite's texture by its address, or makes it on first use. A null sprite gets the
// white one-texel texture. A new texture is left bound and a found one is not, so the caller binds
// the result either way.
GLuint Renderer::Gl::TextureFor(const Sprite* sprite) {
  if (!sprite) return plainTexture;
  for (const SpriteTexture& entry : spriteTextures) {
    if (entry.sprite == sprite) return entry.texture;
  }
  SpriteTexture entry{sprite, 0, 0};
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  if (sprite->HasPicture()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->PictureWidth(), sprite->PictureHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite->PicturePixels().data());
    // Four bytes a texel, so a 256 by 128 picture counts as 131072. The first factor is widened so
    // the product is computed in 64 bits.
    entry.bytes = std::int64_t{sprite->PictureWidth()} * sprite->PictureHeight() * 4;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    // The scratch buffer lives in Gl so that one generated picture after another can reuse its
    // memory.
    sprite->GeneratePixels(kSpritePictureSize, pictureScratch);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpritePictureSize, kSpritePictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pictureScratch.data());
    entry.bytes = std::int64_t{kSpritePictureSize} * kSpritePictureSize * 4;
    // Square-edged patterns stay sharp; a gradient has no edges to lose.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    sprite->pattern == SpritePattern::Gradient ? GL_LINEAR : GL_NEAREST);
  }
  // Clamping stops linear filtering at one edge from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  spriteTextures.push_back(entry);
  return entry.texture;
}

// Makes the framebuffer on first use and gives its attachments new storage when the size changes.
// New storage has undefined contents, so after a resize the previous picture is already gone once
// PrepareFrame has run.
void Renderer::Gl::EnsureFrame(Viewport size) {
  if (framebuffer != 0 && size.width == frameSize.width && size.height == frameSize.height) return;
  if (framebuffer == 0) {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
  }
  frameSize = size;
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
}

// Sends what the passes will read before the first of them starts. The slot lists only grow, so
// when there are fewer batches the spare slots keep their buffers for a later frame.
void Renderer::Gl::UploadBatches() {
  // The draw list's ranges refer to the latest merge, so a rebuilt merge has to be uploaded before
  // anything is drawn from it, even if the rebuild happened in a frame that was dropped.
  if (drawList.MergedRebuilt() || mergedUnsent) UploadMerged();
  mergedUnsent = false;
  const auto& instanced = drawList.InstancedBatches();
  // The seen and shadow lists are always resized together, so checking one size covers both.
  if (seenBatches.size() < instanced.size()) {
    seenBatches.resize(instanced.size());
    shadowBatches.resize(instanced.size());
  }
  for (std::size_t i = 0; i < instanced.size(); ++i) {
    if (!instanced[i].instances.empty()) Upload(instanced[i], instanced[i].instances, seenBatches[i]);
    if (!instanced[i].shadowInstances.empty()) Upload(instanced[i], instanced[i].shadowInstances, shadowBatches[i]);
  }
  const auto& models = drawList.ModelBatches();
  if (modelBatches.size() < models.size()) modelBatches.resize(models.size());
  for (std::size_t i = 0; i < models.size(); ++i) UploadModel(models[i], modelBatches[i]);
  UploadPartTexels();
  const auto& effects = drawList.EffectBatches();
  const auto effectCount = static_cast<std::size_t>(drawList.EffectBatchCount());
  if (effectBatches.size() < effectCount) effectBatches.resize(effectCount);
  for (std::size_t i = 0; i < effectCount; ++i) Upload(effects[i], effects[i].instances, effectBatches[i]);
}

// Renders depth from the light's point of view into the shadow map. It leaves culling off, and
// BeginScenePass then sets the framebuffer, viewport, depth and culling state the scene needs.
void Renderer::Gl::DrawShadowPass(const Matrix4& lightViewProjection) {
  shadowMap->BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Planes and open shapes cast too, so both sides are drawn; the offset keeps lit faces from
  // shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first value grows with the slope of the surface towards the light, the second is a
  // constant number of depth steps. Positive values push the stored depth away from the light.
  glPolygonOffset(2.0f, 4.0f);
  depth.Use();
  glUniformMatrix4fv(depthLightViewProjection, 1, GL_FALSE, lightViewProjection.m);
  int calls = DrawMerged(drawList.MergedShadowRanges(), true);
  calls += Draw(drawList.InstancedBatches(), drawList.InstancedBatches().size(), shadowBatches, true);
  calls += DrawModels(true, depthPart);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Shadow calls appear in both counts, so drawCalls includes them, whereas shadow triangles are
  // kept apart from the scene's triangles.
  stats.shadowDrawCalls = calls;
  stats.drawCalls += calls;
}

void Renderer::Gl::BeginScenePass(const Camera* camera) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, frameSize.width, frameSize.height);
  // With no camera the frame is still cleared, to black, and the overlays are drawn over that.
  const Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  glClearColor(background.r, background.g, background.b, 1);
  // glClear obeys the depth mask, so depth writes must be on here or the old depth values would
  // survive the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // The view flips z into OpenGL's eye space, so faces seen from outside wind clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
}

// Puts the lit program in use and sets the uniforms shared by everything drawn with it this frame.
// A program keeps its uniform values, so the see-through and effect passes still have them after
// sprites have used another program.
void Renderer::Gl::SetLighting(const Matrix4& viewProjection, const Light* light, int shadowMode,
                               const Matrix4& lightViewProjection) {
  lit.Use();
  const LitUniforms& u = litUniforms;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, lightViewProjection.m);
  if (light) {
    // The light shines along its forward axis, so the direction towards it is the opposite: a
    // light facing straight down gives straight up.
    const Vector3 toLight = -light->Object().GetTransform().Forward();
    const Color c = light->color;
    const Color a = light->ambientColor;
    glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(u.lightColor, c.r * light->intensity, c.g * light->intensity, c.b * light->intensity);
    glUniform3f(u.ambient, a.r, a.g, a.b);
    glUniform1f(u.shadowStrength, light->shadowStrength);
  } else {
    // Without a light the direct colour is zero and the ambient colour full white. The direction
    // then only needs to be a valid vector.
    glUniform3f(u.toLight, 0, 1, 0);
    glUniform3f(u.lightColor, 0, 0, 0);
    glUniform3f(u.ambient, 1, 1, 1);
    glUniform1f(u.shadowStrength, 0);
  }
  glUniform1i(u.shadowMode, shadowMode);
  // The size of one shadow map texel in texture coordinates, which run from 0 to 1 across the map.
  glUniform2f(u.shadowTexel, 1.0f / ShadowMap::kSize, 1.0f / ShadowMap::kSize);
  glUniform1i(u.shadowMap, kShadowTextureUnit);
  SetPalette();
  shadowMap->BindForSampling(kShadowTextureUnit, shadowMode == 2);
  glActiveTexture(GL_TEXTURE0);
}

// Reads the colours from the materials on every drawn frame, so a changed colour shows without
// merging the scenery again. Slot i fills four floats from 4i, so slot 3 takes 12 to 15. The merge
// must not use more than kPaletteSize materials, and the lit program must be in use.
void Renderer::Gl::SetPalette() {
  const auto& materials = drawList.Merged().Palette();
  if (materials.empty()) return;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const Color c = materials[i]->color;
    float* slot = palette + i * 4;
    slot[0] = c.r;
    slot[1] = c.g;
    slot[2] = c.b;
    slot[3] = c.a;
  }
  glUniform4fv(litUniforms.palette, static_cast<GLsizei>(materials.size()), palette);
}

// Vehicles and props first: they stand on the ground and before the buildings, and what they
// hide of the scenery then fails the depth test instead of being shaded twice.
void Renderer::Gl::DrawOpaque() {
  stats.drawCalls += DrawModels(false, litUniforms.part);
  stats.drawCalls += Draw(drawList.InstancedBatches(), drawList.InstancedBatches().size(), seenBatches, false);
  stats.drawCalls += DrawMerged(drawList.MergedRanges(), false);
}

// Draws the sprites in list order, one call each, blended and visible from both sides. None is
// tested against the view first. Depth writes stay on, unlike in the see-through and effect
// passes.
void Renderer::Gl::DrawSprites(const RenderWorld& world, const Matrix4& viewProjection) {
  if (world.SpriteRenderers().empty()) return;
  sprite.Use();
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(spritePicture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadArray);
  for (const SpriteRenderer* picture : world.SpriteRenderers()) {
    const Transform& transform = picture->Object().GetTransform();
    // The quad is one unit wide and high, so this scale is its size in the world: a width of 3 on
    // an object scaled by 2 gives 6 units.
    const Vector3 scale = Vector3::Scale(transform.LossyScale(), {picture->width, picture->height, 1});
    const Matrix4 modelViewProjection =
        viewProjection * Matrix4::TRS(transform.Position(), transform.Rotation(), scale);
    glUniformMatrix4fv(spriteModelViewProjection, 1, GL_FALSE, modelViewProjection.m);
    const Color c = picture->color;
    glUniform4f(spriteColor, c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, TextureFor(picture->sprite));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.triangles += 2;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Draws pieces of the merged scenery again from the same buffers, each with its own alpha. It does
// not choose a program, so the lit one must be in use.
void Renderer::Gl::DrawSeeThrough() {
  const std::vector<SeeThroughRange>& pieces = drawList.SeeThrough();
  if (pieces.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Over everything opaque, hiding nothing drawn after it.
  glDepthMask(GL_FALSE);
  // DrawMerged sets the same values but returns early when it has no ranges, so they cannot be
  // assumed to be in place here.
  glVertexAttrib4f(2, 1, 0, 0, 0);
  glVertexAttrib4f(3, 0, 1, 0, 0);
  glVertexAttrib4f(4, 0, 0, 1, 0);
  glVertexAttrib4f(5, 0, 0, 0, 1);
  glVertexAttrib4f(6, 1, 1, 1, 1);
  glBindVertexArray(merged.vertexArray);
  for (const SeeThroughRange& piece : pieces) {
    glUniform4f(litUniforms.color, 1, 1, 1, piece.alpha);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(piece.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(piece.firstIndex) * sizeof(std::uint32_t)));
    stats.triangles += piece.indexCount / 3;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats.drawCalls += static_cast<int>(pieces.size());
  stats.seeThroughPieces = drawList.SeeThroughPieces();
}

// Effects are tested against the depth of the scene but write none, so they disappear behind solid
// things without hiding one another.
void Renderer::Gl::DrawEffects() {
  if (drawList.EffectBatchCount() == 0) return;
  lit.Use();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  stats.drawCalls +=
      Draw(drawList.EffectBatches(), static_cast<std::size_t>(drawList.EffectBatchCount()), effectBatches, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws the overlays on top of the finished scene, in the order they were added.
void Renderer::Gl::DrawOverlays(const std::vector<OverlayPass*>& overlays) {
  if (overlays.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (OverlayPass* pass : overlays) {
    // Framebuffer and viewport are set again for each pass in case the one before changed them.
    // Blending, depth and culling are set once for all, so a pass that changes those affects the
    // next.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, frameSize.width, frameSize.height);
    pass->Draw(frameSize);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// What the renderer asked the GL to hold, as the formats name it; a driver may pad or compress.
void Renderer::Gl::CountMemory() {
  // The eight floats are the corners of the sprite quad.
  std::int64_t buffers = mergedBytes + 8 * static_cast<std::int64_t>(sizeof(float));
  for (const GpuMesh& gpu : meshes) {
    buffers += std::int64_t{gpu.indexCount} * static_cast<std::int64_t>(sizeof(std::uint32_t)) +
               gpu.vertexCount * static_cast<std::int64_t>(sizeof(MeshVertex));
  }
  for (const GpuMesh& gpu : meshes) {
    if (gpu.partBuffer != 0) buffers += gpu.vertexCount * 2 * static_cast<std::int64_t>(sizeof(float));
  }
  // Counts the room allocated, not the instances in use. Model batches are left out because they
  // have no instance buffer.
  for (const auto* list : {&seenBatches, &shadowBatches, &effectBatches}) {
    for (const GpuBatch& batch : *list) buffers += static_cast<std::int64_t>(batch.capacity * sizeof(InstanceData));
  }
  // Depth in 24 bits takes four bytes a texel, as RGBA8 does.
  std::int64_t textures = std::int64_t{ShadowMap::kSize} * ShadowMap::kSize * 4 + 4;
  // Colour and depth take four bytes each per pixel, so a 1920 by 1080 frame counts as 16588800
  // bytes.
  textures += std::int64_t{frameSize.width} * frameSize.height * (4 + 4);
  for (const SpriteTexture& entry : spriteTextures) textures += entry.bytes;
  // A part texel is four 32-bit floats, 16 bytes, and rows allocated but not in use count too.
  textures += std::int64_t{partRows} * DrawList::kPartTexelsPerRow * 16;
  stats.bufferBytes = buffers;
  stats.textureBytes = textures;
}

Renderer::Renderer(RenderWorld& world) : world_(world), gl_(std::make_unique<Gl>()) {}

// Defined here because deleting Gl through the unique_ptr needs its full definition.
Renderer::~Renderer() = default;

// Builds the programs, looks up their uniforms and makes the shadow map, the sprite quad and the
// white texture. The first program that fails stops it: error is handed to that build and the rest
// is not made. Needs a current GL context.
bool Renderer::Initialise(std::string& error) {
  Gl& gl = *gl_;
  const shaders::ShaderProfile profile =
      epoxy_is_desktop_gl() ? shaders::ShaderProfile::Desktop330 : shaders::ShaderProfile::Es300;
  auto build = [profile, &error](GlProgram& program, const char* vertex, const char* fragment) {
    // The adapted sources are temporaries that live until the end of this statement, long enough
    // for Build to read them through the pointers.
    return program.Build(shaders::WithProfile(vertex, profile).c_str(), shaders::WithProfile(fragment, profile).c_str(),
                         error);
  };
  if (!build(gl.lit, shaders::kLitVertex, shaders::kLitFragment) ||
      !build(gl.depth, shaders::kDepthVertex, shaders::kDepthFragment) ||
      !build(gl.sprite, shaders::kSpriteVertex, shaders::kSpriteFragment)) {
    return false;
  }
  LitUniforms& u = gl.litUniforms;
  u.viewProjection = gl.lit.Uniform("uViewProjection");
  u.lightViewProjection = gl.lit.Uniform("uLightViewProjection");
  u.color = gl.lit.Uniform("uColor");
  u.toLight = gl.lit.Uniform("uToLight");
  u.lightColor = gl.lit.Uniform("uLightColor");
  u.ambient = gl.lit.Uniform("uAmbient");
  u.shadowMode = gl.lit.Uniform("uShadowMode");
  u.shadowStrength = gl.lit.Uniform("uShadowStrength");
  u.shadowTexel = gl.lit.Uniform("uShadowTexel");
  u.shadowMap = gl.lit.Uniform("uShadowMap");
  u.palette = gl.lit.Uniform("uPalette");
  // DrawModels serves both the scene and the shadow pass, so the lit and depth programs each need
  // their own locations for the same three uniforms.
  for (auto [program, part] : {std::pair{&gl.lit, &u.part}, std::pair{&gl.depth, &gl.depthPart}}) {
    part->parts = program->Uniform("uParts");
    part->count = program->Uniform("uPartCount");
    part->first = program->Uniform("uPartFirst");
  }
  // glGetString returns null on an error, and a string cannot be built from null.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  world_.SetGlVersion(version ? version : "");
  gl.depthLightViewProjection = gl.depth.Uniform("uLightViewProjection");
  gl.spriteModelViewProjection = gl.sprite.Uniform("uModelViewProjection");
  gl.spriteColor = gl.sprite.Uniform("uColor");
  gl.spritePicture = gl.sprite.Uniform("uPicture");

  gl.shadowMap = std::make_unique<ShadowMap>();
  // Corners in triangle strip order: lower left, lower right, upper left, upper right. They form a
  // unit square around the origin, so a sprite is centred on its object.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &gl.quadArray);
  glGenBuffers(1, &gl.quadBuffer);
  glBindVertexArray(gl.quadArray);
  glBindBuffer(GL_ARRAY_BUFFER, gl.quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &gl.plainTexture);
  glBindTexture(GL_TEXTURE_2D, gl.plainTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Adding a pass twice keeps its first place in the order. Only the pointer is stored, so a pass
// must be removed before it is destroyed.
void Renderer::AddOverlayPass(OverlayPass& pass) {
  if (std::find(overlays_.begin(), overlays_.end(), &pass) == overlays_.end()) overlays_.push_back(&pass);
}

void Renderer::RemoveOverlayPass(OverlayPass& pass) { std::erase(overlays_, &pass); }

void Renderer::RenderFrame(Viewport size, double gameTime) {
  PrepareFrame(size, gameTime);
  DrawPreparedFrame();
}

// Settles what the next frame shows and builds the draw list, leaving the drawing to
// DrawPreparedFrame. Preparing again before drawing replaces the earlier frame.
void Renderer::PrepareFrame(Viewport size, double gameTime) {
  Gl& gl = *gl_;
  // A minimised window can report a size of 0. Raising it to 1 keeps the aspect ratio below from
  // dividing by zero.
  gl.EnsureFrame({std::max(size.width, 1), std::max(size.height, 1)});
  // A frame prepared and never drawn leaves its merged scenery for the next drawn one to send.
  gl.mergedUnsent = gl.prepared.pending && (gl.mergedUnsent || gl.drawList.MergedRebuilt());

  Gl::Prepared& frame = gl.prepared;
  frame = {};
  frame.pending = true;
  frame.gameTime = gameTime;
  frame.camera = world_.RenderingCamera();
  frame.light = world_.MainLight();
  const Camera* camera = frame.camera;
  const Light* light = frame.light;
  const float aspect = static_cast<float>(gl.frameSize.width) / static_cast<float>(gl.frameSize.height);
  const RenderSettings& settings = world_.Settings();
  // The light's matrix is fitted to the camera's view, so shadows need a camera as well as a
  // light.
  if (camera && light && settings.ShadowDistance() > 0) {
    const int allowed = settings.GetShadowQuality() == ShadowQuality::All        ? 2
                        : settings.GetShadowQuality() == ShadowQuality::HardOnly ? 1
                                                                                 : 0;
    // The lower of the two wins: quality All allows 2, but a light set to 1 gets 1, and a light
    // set to 0 casts nothing.
    frame.shadowMode = std::min(allowed, static_cast<int>(light->shadows));
  }
  CullVolumes volumes;
  if (camera) {
    // The product applies from right to left: world to eye space first, then eye to clip space.
    frame.viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    volumes.view = Frustum(frame.viewProjection);
    volumes.particles = ParticleFit::ForCamera(*camera, aspect);
  }
  // A mode above 0 is only ever set when there is both a camera and a light, so neither pointer
  // needs a test here.
  if (frame.shadowMode > 0) {
    const Quaternion lightRotation = light->Object().GetTransform().Rotation();
    frame.lightViewProjection =
        ShadowMap::LightViewProjection(*camera, aspect, settings.ShadowDistance(), lightRotation);
    volumes.shadows = true;
    volumes.light = Frustum(frame.lightViewProjection);
    volumes.lightDirection = lightRotation * Vector3::Forward();
  }
  SightLine sight;
  // Without something to keep in sight, the sight line stays at its defaults. Otherwise it gets
  // the camera's position and axes in world space and the position of the object.
  if (camera && camera->keepInSight) {
    const Transform& eye = camera->Object().GetTransform();
    const Quaternion turn = eye.Rotation();
    sight = {true,
             camera->orthographic,
             camera->nearClipPlane,
             eye.Position(),
             turn * Vector3::Forward(),
             turn * Vector3::Right(),
             turn * Vector3::Up(),
             camera->keepInSight->GetTransform().Position()};
  }
  gl.drawList.Build(world_, gameTime, volumes, sight);
}

// Draws the frame last prepared, records its stats in the world and leaves framebuffer 0 bound.
// The draw list and matrices date from the preparation, but sprites, light colours and the light's
// direction are read now, so changes made in between do show.
void Renderer::DrawPreparedFrame() {
  Gl& gl = *gl_;
  Gl::Prepared& frame = gl.prepared;
  if (!frame.pending) return;
  frame.pending = false;
  gl.stats = {};
  gl.UploadBatches();
  // Every array but a model's reads this: no part, casting.
  glVertexAttrib4f(kPartAttribute, -1, 1, 0, 1);
  // Comes before the scene pass, which samples the finished shadow map.
  if (frame.shadowMode > 0) gl.DrawShadowPass(frame.lightViewProjection);

  gl.BeginScenePass(frame.camera);
  // OpenGL ES 3.0 can only tell whether any fragment passed, not how many.
  const bool counting = gl.countFragments && epoxy_is_desktop_gl();
  if (counting) {
    if (gl.fragmentQuery == 0) glGenQueries(1, &gl.fragmentQuery);
    glBeginQuery(GL_SAMPLES_PASSED, gl.fragmentQuery);
  }
  if (frame.camera) {
    gl.SetLighting(frame.viewProjection, frame.light, frame.shadowMode, frame.lightViewProjection);
    gl.DrawOpaque();
    gl.DrawSprites(world_, frame.viewProjection);
    // DrawSprites may have switched to the sprite program, and DrawSeeThrough sets lit uniforms
    // without choosing a program.
    gl.lit.Use();
    gl.DrawSeeThrough();
    gl.DrawEffects();
  }
  if (counting) {
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint passed = 0;
    // Asking for the result waits until the GPU has finished the query, so counting slows the
    // frame. A pixel drawn over twice counts twice, while the shadow pass and overlays fall
    // outside the query.
    glGetQueryObjectuiv(gl.fragmentQuery, GL_QUERY_RESULT, &passed);
    gl.stats.fragments = passed;
  }
  gl.DrawOverlays(overlays_);
  gl.CountMemory();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  world_.RecordFrame(gl.stats);
}

// Copies the last frame to the window, scaled into the rectangle FrameFit gives. Does nothing
// until a first frame has been prepared.
void Renderer::PresentTo(Viewport drawable) {
  const Gl& gl = *gl_;
  if (gl.framebuffer == 0) return;
  const FrameFit fit = FrameFit::Of(gl.frameSize, drawable);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The bars beside a frame of another shape stay black.
  glViewport(0, 0, drawable.width, drawable.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The blit takes opposite corners, not a corner and a size, which is why the width and height
  // are added to the position.
  glBlitFramebuffer(0, 0, gl.frameSize.width, gl.frameSize.height, fit.x, fit.y, fit.x + fit.width, fit.y + fit.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills rgba with the last frame, four bytes a pixel, starting with the bottom row as OpenGL does.
// Before the first frame no pixels are read.
void Renderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  const Gl& gl = *gl_;
  rgba.resize(static_cast<std::size_t>(gl.frameSize.width) * gl.frameSize.height * 4);
  if (gl.framebuffer == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.framebuffer);
  // An alignment of 1 puts no padding between rows, matching the size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, gl.frameSize.width, gl.frameSize.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Blended effects leave their own alpha in the framebuffer; the window shows every pixel opaque.
  for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) rgba[alpha] = 255;
}

// Blocks until the GPU has completed all the commands issued so far.
void Renderer::Finish() const { glFinish(); }

// Takes effect from the next drawn frame. On OpenGL ES the setting is kept but nothing is counted.
void Renderer::CountFragments(bool count) { gl_->countFragments = count; }

// The size last given to PrepareFrame, with each side raised to at least 1.
Viewport Renderer::FrameSize() const { return gl_->frameSize; }
// Refers to the live counters, which are reset when the next frame is drawn, so copy them to keep
// them.
const FrameStats& Renderer::LastFrameStats() const { return gl_->stats; }

}  // namespace ravelmoor
