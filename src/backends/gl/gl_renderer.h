// Draws the engine's scene with OpenGL ES 3 (WebGL 2): the sky, model parts instanced per
// mesh, see-through parts far to near, blob shadows, trails and lines, particles, world
// canvases and the screen overlay. FrameBuilder works the frame out on the CPU; each pass
// here is one draw call (see-through parts one per run of a mesh), so a busy fight stays at
// a few dozen calls. A second camera's picture (the hero unlock panel's model) is drawn
// first into a texture with the same passes; the screen overlay's one call shows it.
#pragma once

#include "backends/gl/frame_builder.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_shader.h"

namespace zd {

class Engine;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int vertices = 0;    // sent by those calls: indices of indexed ones, times instances
    int modelParts = 0;  // drawn, after culling
    int culledParts = 0;
    int shadows = 0;
    int billboards = 0;
    int ribbonTriangles = 0;
    int uiQuads = 0;
  };

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current GL context. False (logged) when the programs cannot be built.
  bool Init(bool desktopGlsl);
  // Works out the frame from the scene (CPU only).
  void Prepare(const Engine& engine);
  // Draws the last prepared frame into the bound framebuffer, width x height pixels.
  void Draw(int width, int height);
  void Render(const Engine& engine, int width, int height) {
    Prepare(engine);
    Draw(width, height);
  }
  const Stats& stats() const { return stats_; }
  const FrameBuilder& frame() const { return frame_; }
  // Waits until the GPU has drawn everything (timings only).
  void Finish() const { glFinish(); }

 private:
  struct Stream {
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;
  };
  struct MeshGpu {
    GLuint vao = 0, transparentVao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
    size_t capacity = 0;
  };
  struct WorldUniforms {
    GLint viewProj = -1, eye = -1, fog = -1, fogColor = -1;
  };

  void CreateMeshes();
  void CreateStreams();
  void SetWorldUniforms(const GlShader& s, const WorldUniforms& u, const RenderList& list,
                        const FrameView& view);
  void DrawSky(Color top, Color bottom);
  void DrawModels(const RenderList& list, const FrameView& view);
  void DrawShadows(const RenderList& list, const FrameView& view);
  void DrawRibbons(const RenderList& list, const FrameView& view);
  void DrawBillboards(const RenderList& list, const FrameView& view);
  // The camera picture into its texture; false when no target can be made (logged once).
  bool DrawCameraView();
  bool EnsureViewTarget(int width, int height);
  void DrawUi(Stream& stream, const UiBatch& batch, const Mat4& vp, bool depthTest);
  void UploadFont();
  void Upload(GLuint buffer, const void* data, size_t bytes, size_t& capacity);
  void EnsureUiIndices(size_t quads);
  void DrawCall(GLenum mode, GLsizei count, GLenum type, GLsizei instances);

  bool ready_ = false;
  bool reportedFault_ = false;
  GlShader model_, shadow_, billboard_, ribbon_, sky_, ui_;
  WorldUniforms modelU_, shadowU_, billboardU_, ribbonU_;
  GLint toLight_ = -1, lightColor_ = -1, ambientSky_ = -1, ambientGround_ = -1;
  GLint camRight_ = -1, camUp_ = -1, skyTop_ = -1, skyBottom_ = -1, uiViewProj_ = -1, uiFont_ = -1;
  GLint uiView_ = -1;
  MeshGpu meshes_[kMeshCount];
  GLuint transparentInstances_ = 0;
  size_t transparentCapacity_ = 0;
  GLuint cornerVbo_ = 0, skyVao_ = 0, uiIbo_ = 0, fontTexture_ = 0;
  size_t uiIndexQuads_ = 0;
  // The camera picture's target: a colour texture the UI samples and a depth buffer.
  GLuint viewFbo_ = 0, viewTexture_ = 0, viewDepth_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;
  bool viewFailed_ = false;
  Stream shadowStream_, billboardStream_, ribbonStream_, worldUiStream_, screenUiStream_;

  FrameBuilder frame_;
  Stats stats_;
};

}  // namespace zd
