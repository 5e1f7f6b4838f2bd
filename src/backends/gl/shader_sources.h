// GLSL of the renderer's passes, written for OpenGL ES 3.0 / WebGL 2 ("#version 300 es");
// GlShader swaps the version line on a desktop core context.
#pragma once

namespace zd::shaders {

extern const char* const kModelVertex;
extern const char* const kModelFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace zd::shaders
