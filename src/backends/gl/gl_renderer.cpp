/*
 * Turns the lists that a FrameBuilder works out into OpenGL calls. Init builds the programs, looks
 * up their uniforms and creates textures, meshes and streams; Prepare fills frame_, and Draw then
 * replays it: the camera picture into its own texture, then sky, models, shadows, ribbons,
 * billboards and the two UI batches into the caller's framebuffer. The passes share the global GL
 * state, so those that turn depth writes off turn them on again at their end. Draws go through
 * DrawCall, whose running counts Draw compares with the builder's plan.
 */
#include "backends/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>

#include "backends/gl/primitive_mesh.h"
#include "backends/gl/shader_sources.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
// caller binds the VAO and the instance buffer first. Divisor 1 makes the attribute step once per
// instance instead of once per vertex.
void InstanceAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
  glVertexAttribDivisor(location, 1);
}

// The model instance attributes (rows, colour, flash, emissive) from `base` bytes on.
void ModelInstanceAttributes(size_t base) {
  const auto stride = static_cast<GLsizei>(sizeof(ModelInstance));
  // Locations 0 and 1 belong to the mesh vertex, so the instance data starts at 2. The rows field
  // is read as three groups of four floats, 16 bytes apart: at 0, 16 and 32 within it.
  InstanceAttribute(2, 4, stride, base + offsetof(ModelInstance, rows));
  InstanceAttribute(3, 4, stride, base + offsetof(ModelInstance, rows) + 16);
  InstanceAttribute(4, 4, stride, base + offsetof(ModelInstance, rows) + 32);
  InstanceAttribute(5, 4, stride, base + offsetof(ModelInstance, color));
  InstanceAttribute(6, 4, stride, base + offsetof(ModelInstance, flash));
  InstanceAttribute(7, 2, stride, base + offsetof(ModelInstance, emissive));
}

GLuint MakeBuffer() {
  GLuint b = 0;
  glGenBuffers(1, &b);
  return b;
}

GLuint MakeVao() {
  GLuint v = 0;
  glGenVertexArrays(1, &v);
  return v;
}

// Maps (0, 0) to the lower left corner of clip space and (width, height) to the upper right. With
// width 800, x = 200 gives 200 * 2 / 800 - 1 = -0.5. Entries not set here keep the values a new
// Mat4 has.
Mat4 Ortho(float width, float height) {
  Mat4 m;
  m.At(0, 0) = 2 / width;
  m.At(1, 1) = 2 / height;
  m.At(2, 2) = -1;
  m.At(0, 3) = -1;
  m.At(1, 3) = -1;
  return m;
}

}  // namespace

GlRenderer::~GlRenderer() {
  // Without a successful Init no buffer, VAO or texture was made here, so no GL call is needed.
  // Otherwise the context Init ran on must still be current. The programs are freed by the
  // GlShader members themselves.
  if (!ready_) return;
  for (MeshGpu& m : meshes_) {
    GLuint buffers[3] = {m.vbo, m.ibo, m.instances};
    glDeleteBuffers(3, buffers);
    GLuint vaos[2] = {m.vao, m.transparentVao};
    glDeleteVertexArrays(2, vaos);
  }
  for (Stream* s :
       {&shadowStream_, &billboardStream_, &ribbonStream_, &worldUiStream_, &screenUiStream_}) {
    glDeleteBuffers(1, &s->vbo);
    glDeleteVertexArrays(1, &s->vao);
  }
  GLuint buffers[3] = {transparentInstances_, cornerVbo_, uiIbo_};
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteTextures(1, &fontTexture_);
  glDeleteTextures(1, &viewTexture_);
  // This and the framebuffer stay 0 if no camera picture was asked for; GL ignores the name 0 when
  // deleting.
  glDeleteRenderbuffers(1, &viewDepth_);
  glDeleteFramebuffers(1, &viewFbo_);
}

bool GlRenderer::Init(bool desktopGlsl) {
  namespace s = shaders;
  // The chain stops at the first program that fails. ready_ then stays false, which makes Draw
  // return early and the destructor free nothing.
  const bool built =
      model_.Build("model", s::kModelVertex, s::kModelFragment, desktopGlsl) &&
      shadow_.Build("shadow", s::kShadowVertex, s::kShadowFragment, desktopGlsl) &&
      billboard_.Build("billboard", s::kBillboardVertex, s::kBillboardFragment, desktopGlsl) &&
      ribbon_.Build("ribbon", s::kRibbonVertex, s::kRibbonFragment, desktopGlsl) &&
      sky_.Build("sky", s::kSkyVertex, s::kSkyFragment, desktopGlsl) &&
      ui_.Build("ui", s::kUiVertex, s::kUiFragment, desktopGlsl);
  if (!built) return false;
  // A uniform the linked program does not use comes back as -1, and the glUniform calls ignore
  // that location, so the passes can set all four without asking.
  auto world = [](const GlShader& sh) {
    return WorldUniforms{sh.Uniform("u_viewProj"), sh.Uniform("u_eye"), sh.Uniform("u_fog"),
                         sh.Uniform("u_fogColor")};
  };
  modelU_ = world(model_);
  shadowU_ = world(shadow_);
  billboardU_ = world(billboard_);
  ribbonU_ = world(ribbon_);
  toLight_ = model_.Uniform("u_toLight");
  lightColor_ = model_.Uniform("u_lightColor");
  ambientSky_ = model_.Uniform("u_ambientSky");
  ambientGround_ = model_.Uniform("u_ambientGround");
  camRight_ = billboard_.Uniform("u_camRight");
  camUp_ = billboard_.Uniform("u_camUp");
  skyTop_ = sky_.Uniform("u_top");
  skyBottom_ = sky_.Uniform("u_bottom");
  uiViewProj_ = ui_.Uniform("u_viewProj");
  uiFont_ = ui_.Uniform("u_font");
  uiView_ = ui_.Uniform("u_view");

  // Without a font the game still runs; its labels draw blank (logged by the atlas).
  frame_.LoadFonts();
  FontAtlas& atlas = frame_.atlas();
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // The atlas holds one byte per texel in packed rows. The default alignment of 4 would expect
  // padding after rows whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, atlas.pixels().data());
  atlas.MarkUploaded();
  // Only level 0 is uploaded, while GL's default minifying filter wants mipmaps; without this line
  // the texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // A 1x1 stand-in until a camera picture is drawn: the UI pass always has a texture there.
  glGenTextures(1, &viewTexture_);
  glBindTexture(GL_TEXTURE_2D, viewTexture_);
  const unsigned char white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  CreateMeshes();
  CreateStreams();
  // Set last, when the objects that Draw and the destructor use all exist.
  ready_ = true;
  return true;
}

void GlRenderer::CreateMeshes() {
  // Comes before the loop because each see-through VAO records this buffer's name in its attribute
  // pointers.
  transparentInstances_ = MakeBuffer();
  for (int t = 0; t < kMeshCount; ++t) {
    const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<MeshId>(t));
    MeshGpu& m = meshes_[t];
    m.vbo = MakeBuffer();
    m.ibo = MakeBuffer();
    m.instances = MakeBuffer();
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The opaque VAO reads the type's own instances; the see-through one the shared
    // sorted list, pointed at each run's first instance when drawn.
    for (GLuint* vao : {&m.vao, &m.transparentVao}) {
      *vao = MakeVao();
      glBindVertexArray(*vao);
      // The element buffer binding is stored in the VAO, so the VAO has to be bound first. The
      // GL_ARRAY_BUFFER binding is not; it only matters at the moment a pointer is set.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(12));
      // The two pointers above keep reading m.vbo; from here on the attributes take their data
      // from the instance buffer. That buffer has no storage yet, which is fine until the first
      // draw.
      glBindBuffer(GL_ARRAY_BUFFER, vao == &m.vao ? m.instances : transparentInstances_);
      ModelInstanceAttributes(0);
    }
    // Reaches m.ibo through the VAO still bound from the loop's last turn. Both VAOs name the same
    // buffer, so one upload serves both. The indices are 16 bit, which the draws must match with
    // GL_UNSIGNED_SHORT.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

void GlRenderer::CreateStreams() {
  // Corner order for a triangle strip: lower left, lower right, upper left, upper right. The
  // strip's two triangles share the diagonal between the middle two corners.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  cornerVbo_ = MakeBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

  // Sets the pointer on whichever VAO is bound. It has no divisor, so the four corners are run
  // through again for each shadow or billboard, while the instance attributes stay put.
  auto cornerAttribute = [this] {
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
  };
  for (Stream* s :
       {&shadowStream_, &billboardStream_, &ribbonStream_, &worldUiStream_, &screenUiStream_}) {
    s->vao = MakeVao();
    s->vbo = MakeBuffer();
  }

  glBindVertexArray(shadowStream_.vao);
  cornerAttribute();
  glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.vbo);
  // Reads four floats from position on, so the order of the fields behind position in BlobShadow
  // is part of the shader's input. The billboard attributes below do the same with Billboard.
  InstanceAttribute(1, 4, sizeof(BlobShadow), offsetof(BlobShadow, position));
  InstanceAttribute(2, 1, sizeof(BlobShadow), offsetof(BlobShadow, opacity));

  glBindVertexArray(billboardStream_.vao);
  cornerAttribute();
  glBindBuffer(GL_ARRAY_BUFFER, billboardStream_.vbo);
  InstanceAttribute(1, 4, sizeof(Billboard), offsetof(Billboard, position));
  InstanceAttribute(2, 4, sizeof(Billboard), offsetof(Billboard, color));
  InstanceAttribute(3, 1, sizeof(Billboard), offsetof(Billboard, softness));

  // Ribbons are ready-made triangles in world space: no corners and no per-instance data, just
  // three floats and then four more from byte 12.
  glBindVertexArray(ribbonStream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonStream_.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), Offset(12));

  uiIbo_ = MakeBuffer();
  for (Stream* s : {&worldUiStream_, &screenUiStream_}) {
    glBindVertexArray(s->vao);
    // The index buffer is still empty here. The VAOs hold its name rather than its contents, so
    // EnsureUiIndices can fill or enlarge it later and both UI streams see the result.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(2);
    // Colour travels as four bytes; GL_TRUE scales them to 0..1, so 255 arrives in the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, extra)));
  }
  // Has no attributes at all, but a core context refuses to draw without some VAO bound.
  skyVao_ = MakeVao();
  glBindVertexArray(0);
}

// Replaces the buffer's contents and leaves it bound to GL_ARRAY_BUFFER. The capacity must be the
// one kept for this very buffer; it grows by half beyond the need and never shrinks. For example
// 100 bytes reserve 4096, and a later 10000 bytes reserve 15000, so small changes from frame to
// frame do not change the allocation size.
void GlRenderer::Upload(GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = std::max(bytes + bytes / 2, static_cast<size_t>(4096));
  // Orphaning the old storage lets the driver keep drawing from it without a stall.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Quads share one fixed index pattern, so the buffer depends on their number alone and is rebuilt
// only when a batch outgrows it: 10 quads give room for 1024, 2000 give room for 3000. It leaves
// the world UI's VAO bound, so the caller binds its own afterwards.
void GlRenderer::EnsureUiIndices(size_t quads) {
  if (quads <= uiIndexQuads_) return;
  const size_t n = std::max(quads + quads / 2, static_cast<size_t>(1024));
  std::vector<uint32_t> idx(n * 6);
  for (size_t q = 0; q < n; ++q) {
    const auto b = static_cast<uint32_t>(q * 4);
    // Two triangles around the quad's first corner. Quad 1 has vertices 4 to 7 and gets 4, 5, 6
    // and 4, 6, 7, so a batch must list the four corners in order around the edge.
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // Through a UI VAO: a desktop core context has no default one to hold the binding.
  glBindVertexArray(worldUiStream_.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  uiIndexQuads_ = n;
}

// The one place that issues draws, which keeps the counts complete. A type of 0 means no index
// buffer; otherwise it names the index type and the bound VAO supplies the indices. The vertex
// count includes repeats: 36 indices for 10 instances add 360.
void GlRenderer::DrawCall(GLenum mode, GLsizei count, GLenum type, GLsizei instances) {
  ++stats_.drawCalls;
  stats_.vertices += count * std::max(instances, 1);
  if (type == 0) {
    // Strips are used for the corner quads, which are instanced even when there is just one of
    // them.
    if (instances > 1 || mode == GL_TRIANGLE_STRIP) {
      glDrawArraysInstanced(mode, 0, count, instances);
    } else {
      glDrawArrays(mode, 0, count);
    }
  } else {
    glDrawElementsInstanced(mode, count, type, nullptr, instances);
  }
}

void GlRenderer::SetWorldUniforms(const GlShader& s, const WorldUniforms& u, const RenderList& list,
                                  const FrameView& view) {
  // The program has to be in use before glUniform can reach it. It stays in use, so the calling
  // pass can set its own uniforms and draw straight after.
  s.Use();
  const Environment& env = list.environment;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view.viewProjection.m);
  glUniform3f(u.eye, view.eye.x, view.eye.y, view.eye.z);
  // The third value is a switch, 1 with fog and 0 without; the distances are sent either way.
  glUniform4f(u.fog, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f, 0);
  glUniform3f(u.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
}

void GlRenderer::Prepare(const Engine& engine) { frame_.Build(engine); }

// Makes the framebuffer on first use and gives it new storage when the size changes; at an
// unchanged size it returns without touching GL. On the other paths it leaves its own framebuffer
// bound, so the caller has to restore the previous one.
bool GlRenderer::EnsureViewTarget(int width, int height) {
  if (viewFailed_) return false;
  if (viewFbo_ && width == viewWidth_ && height == viewHeight_) return true;
  if (!viewFbo_) {
    glGenFramebuffers(1, &viewFbo_);
    glGenRenderbuffers(1, &viewDepth_);
  }
  // New storage under the old texture name: this replaces the single white texel from Init, and
  // DrawUi goes on binding the same name.
  glBindTexture(GL_TEXTURE_2D, viewTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Stays set for good, so a size that failed is not tried and logged again in each frame.
    viewFailed_ = true;
    Log::Error("renderer: no target for a camera picture of " + std::to_string(width) + "x" +
               std::to_string(height));
    return false;
  }
  viewWidth_ = width;
  viewHeight_ = height;
  return true;
}

bool GlRenderer::DrawCameraView() {
  const FrameView& view = frame_.cameraView();
  if (!view.present) return false;
  // Back to the caller's target afterwards (the window's, or an off-screen one).
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const bool ok = EnsureViewTarget(frame_.cameraViewWidth(), frame_.cameraViewHeight());
  if (ok) {
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    glViewport(0, 0, viewWidth_, viewHeight_);
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const RenderList& list = frame_.cameraList();
    // No sky and no blob shadows in this picture: the cleared background, with its own alpha,
    // stays visible around the models.
    DrawModels(list, view);
    DrawRibbons(list, view);
    DrawBillboards(list, view);
  }
  // Also needed after a failure, because EnsureViewTarget may have bound its framebuffer before
  // finding it incomplete.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return ok;
}

void GlRenderer::Draw(int width, int height) {
  // Cleared before the early return, so a frame that draws nothing reports zeros. The camera
  // picture's calls are added to the same counts as the main view's.
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  // Runs ahead of the main view's setup because it changes the viewport and clear colour, and its
  // texture must be finished before the UI samples it.
  const bool viewDrawn = DrawCameraView();
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask; with writes off the old depth values would survive the clear.
  glDepthMask(GL_TRUE);
  const FrameView& view = frame_.view();
  const Color bg = view.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (view.present) {
    const Environment& env = frame_.list().environment;
    // With fog on, the lower colour is the fog's, so distant models fade into the same colour as
    // the sky behind them. With fog off both colours are equal and the sky is flat.
    DrawSky(bg, env.fog ? env.fogColor : bg);
    const RenderList& list = frame_.list();
    DrawModels(list, view);
    DrawShadows(list, view);
    DrawRibbons(list, view);
    DrawBillboards(list, view);
  }
  // Changed atlas pixels must reach the texture before either UI batch samples it.
  UploadFont();
  // World canvases are tested against the scene's depth, so models can hide them. The screen
  // overlay comes last and ignores depth, which puts it on top.
  if (view.present) DrawUi(worldUiStream_, frame_.worldUi(), view.viewProjection, true);
  DrawUi(screenUiStream_, frame_.screenUi(),
         Ortho(static_cast<float>(frame_.screenWidth()), static_cast<float>(frame_.screenHeight())),
         false);
  glBindVertexArray(0);
  // A GL error, or other calls than FrameBuilder planned (the figure the tests hold to a
  // budget), means a bug here: say so once rather than every frame.
  if (reportedFault_) return;
#ifndef __EMSCRIPTEN__  // a WebGL error query waits for the GPU process
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    reportedFault_ = true;
    Log::Error("renderer: GL error " + std::to_string(e));
    return;
  }
#endif
  // A camera picture without a target (logged) leaves its calls out.
  if (frame_.cameraView().present && !viewDrawn) return;
  // Covers both views, as stats_ does. A pass that adds or drops a draw without the same change in
  // FrameBuilder's plan ends up here.
  if (stats_.drawCalls != frame_.PlannedDrawCalls() ||
      stats_.vertices != frame_.PlannedVertices()) {
    reportedFault_ = true;
    Log::Error("renderer: " + std::to_string(stats_.drawCalls) + " draw calls of " +
               std::to_string(stats_.vertices) + " vertices, " +
               std::to_string(frame_.PlannedDrawCalls()) + " of " +
               std::to_string(frame_.PlannedVertices()) + " planned");
  }
}

// One triangle of three vertices without attributes. With the depth test off it writes no depth
// either, so whatever follows is drawn over it.
void GlRenderer::DrawSky(Color top, Color bottom) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  sky_.Use();
  glUniform3f(skyTop_, top.r, top.g, top.b);
  glUniform3f(skyBottom_, bottom.r, bottom.g, bottom.b);
  glBindVertexArray(skyVao_);
  DrawCall(GL_TRIANGLES, 3, 0, 1);
}

void GlRenderer::DrawModels(const RenderList& list, const FrameView& view) {
  const Environment& env = list.environment;
  SetWorldUniforms(model_, modelU_, list, view);
  // The environment stores the way the light travels, while the shader wants the way back to it:
  // (0, -2, 0) becomes (0, 1, 0).
  const Vec3 toLight = (-env.lightDirection).Normalized();
  // Intensity scales the directional light alone; the two ambient colours are sent as they are.
  const float k = env.lightIntensity;
  glUniform3f(toLight_, toLight.x, toLight.y, toLight.z);
  glUniform3f(lightColor_, env.lightColor.r * k, env.lightColor.g * k, env.lightColor.b * k);
  glUniform3f(ambientSky_, env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
  glUniform3f(ambientGround_, env.ambientGroundColor.r, env.ambientGroundColor.g,
              env.ambientGroundColor.b);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our view space is left-handed: outward faces reach the screen clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  for (int t = 0; t < kMeshCount; ++t) {
    const auto& instances = list.opaque[t];
    if (instances.empty()) continue;
    MeshGpu& m = meshes_[t];
    Upload(m.instances, instances.data(), instances.size() * sizeof(ModelInstance), m.capacity);
    glBindVertexArray(m.vao);
    DrawCall(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, static_cast<GLsizei>(instances.size()));
    stats_.modelParts += static_cast<int>(instances.size());
  }
  stats_.culledParts += list.culledParts;

  // See-through parts sort against each other only; drawn right after the opaque world
  // they show it through them.
  if (list.transparentRuns.empty()) return;
  Upload(transparentInstances_, list.transparentInstances.data(),
         list.transparentInstances.size() * sizeof(ModelInstance), transparentCapacity_);
  glEnable(GL_BLEND);
  // The alpha factors differ from the colour ones so that the target's alpha ends up as coverage.
  // Over a camera picture cleared to alpha 0, a surface of alpha 0.5 leaves 0.5; with GL_SRC_ALPHA
  // for both it would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through parts are hidden by nearer opaque ones but must not hide each other, since their
  // order alone decides how they blend.
  glDepthMask(GL_FALSE);
  for (const TransparentRun& run : list.transparentRuns) {
    MeshGpu& m = meshes_[static_cast<int>(run.mesh)];
    glBindVertexArray(m.transparentVao);
    glBindBuffer(GL_ARRAY_BUFFER, transparentInstances_);
    // The instanced draw has no argument for a first instance, so the attribute pointers are moved
    // instead: a run with first = 5 starts five ModelInstances into the buffer. The buffer must be
    // bound just before, as the pointers record it.
    ModelInstanceAttributes(run.first * sizeof(ModelInstance));
    DrawCall(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, static_cast<GLsizei>(run.count));
    stats_.modelParts += static_cast<int>(run.count);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawShadows(const RenderList& list, const FrameView& view) {
  const auto& shadows = list.shadows;
  if (shadows.empty()) return;
  SetWorldUniforms(shadow_, shadowU_, list, view);
  Upload(shadowStream_.vbo, shadows.data(), shadows.size() * sizeof(BlobShadow),
         shadowStream_.capacity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Overlapping shadows blend with one another and leave the depth buffer to the models.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(shadowStream_.vao);
  DrawCall(GL_TRIANGLE_STRIP, 4, 0, static_cast<GLsizei>(shadows.size()));
  stats_.shadows += static_cast<int>(shadows.size());
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawRibbons(const RenderList& list, const FrameView& view) {
  const auto& ribbons = list.ribbons;
  if (ribbons.empty()) return;
  SetWorldUniforms(ribbon_, ribbonU_, list, view);
  Upload(ribbonStream_.vbo, ribbons.data(), ribbons.size() * sizeof(RibbonVertex),
         ribbonStream_.capacity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(ribbonStream_.vao);
  DrawCall(GL_TRIANGLES, static_cast<GLsizei>(ribbons.size()), 0, 1);
  // Three vertices make a triangle: 12 ribbon vertices count as 4.
  stats_.ribbonTriangles += static_cast<int>(ribbons.size() / 3);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBillboards(const RenderList& list, const FrameView& view) {
  const auto& billboards = list.billboards;
  if (billboards.empty()) return;
  SetWorldUniforms(billboard_, billboardU_, list, view);
  // The camera's right and up axes go to the shader, which can then turn the quads towards the
  // viewer without per-billboard work on the CPU.
  glUniform3f(camRight_, view.right.x, view.right.y, view.right.z);
  glUniform3f(camUp_, view.up.x, view.up.y, view.up.z);
  Upload(billboardStream_.vbo, billboards.data(), billboards.size() * sizeof(Billboard),
         billboardStream_.capacity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(billboardStream_.vao);
  DrawCall(GL_TRIANGLE_STRIP, 4, 0, static_cast<GLsizei>(billboards.size()));
  stats_.billboards += static_cast<int>(billboards.size());
  glDepthMask(GL_TRUE);
}

// Sends the whole atlas again, but only if it changed since the last upload. The storage from Init
// is reused, so the size must stay kAtlasSize.
void GlRenderer::UploadFont() {
  FontAtlas& atlas = frame_.atlas();
  if (!atlas.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RED,
                  GL_UNSIGNED_BYTE, atlas.pixels().data());
  atlas.MarkUploaded();
}

void GlRenderer::DrawUi(Stream& stream, const UiBatch& batch, const Mat4& vp, bool depthTest) {
  if (batch.empty()) return;
  // Comes before the stream's VAO is bound, because growing the index buffer binds another one.
  EnsureUiIndices(batch.quadCount());
  Upload(stream.vbo, batch.vertices().data(), batch.vertices().size() * sizeof(UiVertex),
         stream.capacity);
  ui_.Use();
  glUniformMatrix4fv(uiViewProj_, 1, GL_FALSE, vp.m);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(uiFont_, 0);
  // The camera picture sits on unit 1 beside the font on unit 0. It is no longer the render target
  // by now; sampling a texture while drawing into it would be undefined.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, viewTexture_);
  glUniform1i(uiView_, 1);
  // Unit 0 is made active again because UploadFont and EnsureViewTarget bind to whichever unit is
  // active.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(stream.vao);
  // Six indices per quad, as laid out by EnsureUiIndices, and 32 bit wide like the buffer it
  // fills.
  DrawCall(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount() * 6), GL_UNSIGNED_INT, 1);
  stats_.uiQuads += static_cast<int>(batch.quadCount());
  glDepthMask(GL_TRUE);
}

}  // namespace zd
