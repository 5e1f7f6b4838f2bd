// Draws the engine's scene with OpenGL ES 3 (WebGL 2): the sky, model parts instanced per
// primitive, blob shadows, see-through parts far to near, trails and lines, particles,
// world canvases and the screen overlay. Each pass is one draw call (see-through parts one
// per run of a primitive), so a busy fight stays at a few dozen calls.
#pragma once

#include "backends/gl/font_atlas.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_shader.h"
#include "backends/gl/render_list.h"
#include "backends/gl/scene_collector.h"
#include "backends/gl/ui_batch.h"
#include "backends/gl/ui_painter.h"

namespace zd {

class Engine;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int modelParts = 0;  // drawn, after culling
    int culledParts = 0;
    int shadows = 0;
    int billboards = 0;
    int ribbonTriangles = 0;
    int uiQuads = 0;
  };

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current GL context. False (logged) when the programs cannot be built.
  bool Init(bool desktopGlsl);
  // Draws into the bound framebuffer, width x height pixels.
  void Render(const Engine& engine, int width, int height);
  const Stats& stats() const { return stats_; }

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
  void SetWorldUniforms(const GlShader& s, const WorldUniforms& u, const Mat4& vp, Vec3 eye);
  void DrawSky(Color top, Color bottom);
  void DrawModels(const Mat4& vp, Vec3 eye);
  void DrawShadows(const Mat4& vp, Vec3 eye);
  void DrawRibbons(const Mat4& vp, Vec3 eye);
  void DrawBillboards(const Mat4& vp, Vec3 eye, Vec3 right, Vec3 up);
  void DrawUi(Stream& stream, const UiBatch& batch, const Mat4& vp, bool depthTest);
  void UploadFont();
  void Upload(GLuint buffer, const void* data, size_t bytes, size_t& capacity);
  void EnsureUiIndices(size_t quads);
  void Draw(GLenum mode, GLsizei count, GLenum type, GLsizei instances);

  bool ready_ = false;
  GlShader model_, shadow_, billboard_, ribbon_, sky_, ui_;
  WorldUniforms modelU_, shadowU_, billboardU_, ribbonU_;
  GLint toLight_ = -1, lightColor_ = -1, ambientSky_ = -1, ambientGround_ = -1;
  GLint camRight_ = -1, camUp_ = -1, skyTop_ = -1, skyBottom_ = -1, uiViewProj_ = -1, uiFont_ = -1;
  MeshGpu meshes_[kPrimitiveTypeCount];
  GLuint transparentInstances_ = 0;
  size_t transparentCapacity_ = 0;
  GLuint cornerVbo_ = 0, skyVao_ = 0, uiIbo_ = 0, fontTexture_ = 0;
  size_t uiIndexQuads_ = 0;
  Stream shadowStream_, billboardStream_, ribbonStream_, worldUiStream_, screenUiStream_;

  FontAtlas atlas_;
  UiPainter painter_;
  SceneCollector collector_;
  RenderList list_;
  UiBatch worldUi_, screenUi_;
  std::vector<ModelInstance> scratch_;
  Stats stats_;
};

}  // namespace zd
