/*
 * Supplies the GLSL text of six programs, each a vertex and fragment pair whose in and out names
 * and types must match or the program will not link. ZD_FOG is spliced into the model, shadow,
 * billboard and ribbon fragment stages, so their vertex stages must pass v_world in world space
 * and the drawing code must set u_eye, u_fog and u_fogColor. Sky and widgets take no fog. The
 * attribute locations are fixed in the text, so a vertex layout has to change together with them.
 * Each raw string starts right at "#version", since GLSL ES allows nothing before that line.
 */
#include "backends/gl/shader_sources.h"

namespace zd::shaders {

// [SECTION] shared pieces

#define ZD_FOG                                                                           \
  "uniform vec3 u_eye;\n"                                                                \
  "uniform vec4 u_fog;\n" /* start, end, on (0/1) */                                     \
  "uniform vec3 u_fogColor;\n"                                                           \
  "float FogAmount(vec3 world) {\n"                                                      \
  "  float d = length(world - u_eye);\n"                                                 \
  "  return u_fog.z * clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);\n" \
  "}\n"

// [SECTION] model parts, instanced per primitive

const char* const kModelVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_row0;
layout(location = 3) in vec4 a_row1;
layout(location = 4) in vec4 a_row2;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec4 a_flash;
layout(location = 7) in vec2 a_misc;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out vec4 v_flash;
out float v_emissive;
void main() {
  mat4 m = transpose(mat4(a_row0, a_row1, a_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = m * vec4(a_position, 1.0);
  // Normals by the cofactor matrix: the inverse transpose times the determinant, without
  // an inverse per vertex; the sign keeps mirrored parts right. Unit length here: the
  // fragment stage's mediump would overflow squaring a long one.
  mat3 l = mat3(m);
  vec3 n = mat3(cross(l[1], l[2]), cross(l[2], l[0]), cross(l[0], l[1])) * a_normal;
  v_normal = normalize(n) * sign(dot(l[0], cross(l[1], l[2])));
  v_world = world.xyz;
  v_color = a_color;
  v_flash = a_flash;
  v_emissive = a_misc.x;
  gl_Position = u_viewProj * world;
}
)";

// The head uses ordinary literals because a macro is not expanded inside a raw string. The
// precision line must precede ZD_FOG: ES fragment stages have no default float precision, so the
// fog uniforms would not compile. u_eye also comes from ZD_FOG and feeds the rim light. Wrapped
// light reaches 0 at a dot product of -0.3, not 0; at 0 it still gives 0.3 / 1.3, about 0.23. An
// emissive value of 0.5 or more skips the lighting. Flash is mixed in before fog, so a flashing
// part still fades with distance. The normal is normalized again because interpolation shortens
// it.
const char* const kModelFragment =
    "#version 300 es\n"
    "precision mediump float;\n" ZD_FOG R"(
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in vec4 v_flash;
in float v_emissive;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  vec3 base = v_color.rgb;
  vec3 lit = base;
  if (v_emissive < 0.5) {
    // Wrapped diffuse keeps the shadow side soft; hemisphere ambient and a faint rim
    // give the toy-like look of flat-coloured shapes.
    float wrap = max((dot(n, u_toLight) + 0.3) / 1.3, 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(u_eye - v_world);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.22;
    lit = base * (ambient + u_lightColor * wrap) + rim * u_ambientSky;
  }
  lit = mix(lit, v_flash.rgb, v_flash.a);
  o_color = vec4(mix(lit, u_fogColor, FogAmount(v_world)), v_color.a);
}
)";

// [SECTION] blob shadows

const char* const kShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_blob;
layout(location = 2) in float a_opacity;
uniform mat4 u_viewProj;
out vec2 v_uv;
out float v_opacity;
out vec3 v_world;
void main() {
  vec3 p = a_blob.xyz + vec3(a_corner.x, 0.0, a_corner.y) * a_blob.w;
  p.y += 0.02;
  v_uv = a_corner;
  v_opacity = a_opacity;
  v_world = p;
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Opacity is full up to half the radius, half at 0.75 and zero from 1 outwards, so the quad's
// corners do not show. Fog lowers the alpha here instead of tinting the colour, or a distant
// shadow would turn into a fog-coloured patch; with start 10 and end 50, a shadow 30 away keeps
// half its opacity. The pass needs alpha blending. The vertex stage lifts the quad by 0.02 to keep
// it from fighting in depth with ground at the blob's height.
const char* const kShadowFragment =
    "#version 300 es\n"
    "precision mediump float;\n" ZD_FOG R"(
in vec2 v_uv;
in float v_opacity;
in vec3 v_world;
out vec4 o_color;
void main() {
  float r = length(v_uv);
  // A dark core under the model, then a soft edge.
  float a = v_opacity * (1.0 - smoothstep(0.5, 1.0, r)) * (1.0 - FogAmount(v_world));
  o_color = vec4(0.04, 0.04, 0.1, a);
}
)";

// [SECTION] particles and line joints: camera-facing discs

const char* const kBillboardVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_centre;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_softness;
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out float v_softness;
out vec3 v_world;
void main() {
  vec3 p = a_centre.xyz + (u_camRight * a_corner.x + u_camUp * a_corner.y) * (a_centre.w * 0.5);
  v_uv = a_corner;
  v_color = a_color;
  v_softness = a_softness;
  v_world = p;
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Softness blends between two profiles of the same disc: 0 is a hard disc whose edge fades over
// about one pixel, as fwidth measures it, and 1 is a puff that thins out from the centre. At r =
// 0.5 the hard disc gives 1 and the puff 0.5 squared, 0.25, so a softness of 0.5 gives 0.625. The
// floor under fwidth keeps the edge width from being zero. Alpha is zero from r = 1, which hides
// the quad's corners.
const char* const kBillboardFragment =
    "#version 300 es\n"
    "precision mediump float;\n" ZD_FOG R"(
in vec2 v_uv;
in vec4 v_color;
in float v_softness;
in vec3 v_world;
out vec4 o_color;
void main() {
  float r = length(v_uv);
  float aa = max(fwidth(r), 1e-4);
  float crisp = 1.0 - smoothstep(1.0 - aa, 1.0, r);
  float puff = (1.0 - smoothstep(0.0, 1.0, r));
  puff *= puff;
  float a = mix(crisp, puff, v_softness) * v_color.a;
  o_color = vec4(mix(v_color.rgb, u_fogColor, FogAmount(v_world)), a);
}
)";

// [SECTION] trails and lines

const char* const kRibbonVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_color = a_color;
  v_world = a_position;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Ribbon vertices arrive in world space, so the vertex stage hands a_position on as v_world for
// the fog distance. Fog changes the colour and leaves alpha alone: a faded end stays faded at any
// distance.
const char* const kRibbonFragment =
    "#version 300 es\n"
    "precision mediump float;\n" ZD_FOG R"(
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
void main() {
  o_color = vec4(mix(v_color.rgb, u_fogColor, FogAmount(v_world)), v_color.a);
}
)";

// [SECTION] sky: one full-screen triangle, from the camera colour at the top to the fog
// colour at the bottom

const char* const kSkyVertex = R"(#version 300 es
precision highp float;
out float v_height;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  v_height = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The vertex stage needs no attributes: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a
// triangle that covers the whole clip square. v_height is therefore 0 at the bottom of the screen
// and 1 at the top, and the part up to 2 is clipped away. The smoothstep flattens both ends of the
// gradient: a quarter of the way up, t is about 0.16. Depth lies mid-range rather than at the far
// plane, so the depth state of this pass matters.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in float v_height;
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
  float t = smoothstep(0.0, 1.0, clamp(v_height, 0.0, 1.0));
  o_color = vec4(mix(u_bottom, u_top, t), 1.0);
}
)";

// [SECTION] widgets: shapes cut by signed distance, glyphs from the distance-field atlas

const char* const kUiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_extra;
uniform mat4 u_viewProj;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_shape;
flat out vec4 v_extra;
void main() {
  v_local = a_local;
  v_color = a_color;
  v_shape = a_shape;
  v_extra = a_extra;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The kind numbers follow the order of UiShapeKind, and v_shape.x packs kind + 16 * mask: 35 is a
// Ring (3) with mask 2. It is flat so that the code arrives unblended. Kinds 0, 8 and 4 return
// early and ignore masks. The others yield a distance, negative inside, which becomes coverage
// over one pixel: 0.5 right on the edge. px is the pixel's size in shape units, so scaling keeps
// edges sharp. Radial masks measure the angle from the top, clockwise for mask 2, so the point at
// the right has a share of 0.25.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_shape;
flat in vec4 v_extra;
uniform sampler2D u_font;
uniform sampler2D u_view;
out vec4 o_color;

float Cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

float RoundBox(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float t = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-8), 0.0, 1.0);
  return length(pa - ba * t);
}

// Apex at the top middle, base along the bottom edge.
float TriangleDistance(vec2 p, vec2 h) {
  vec2 a = vec2(0.0, h.y), b = vec2(h.x, -h.y), c = vec2(-h.x, -h.y);
  float d = min(min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)), SegmentDistance(p, c, a));
  float e0 = Cross2(b - a, p - a), e1 = Cross2(c - b, p - b), e2 = Cross2(a - c, p - c);
  bool inside = (e0 <= 0.0 && e1 <= 0.0 && e2 <= 0.0) || (e0 >= 0.0 && e1 >= 0.0 && e2 >= 0.0);
  return inside ? -d : d;
}

// Five points, one straight up; `inner` is the inner corners' share of the radius.
float StarDistance(vec2 p, float r, float inner) {
  const float half_ = 3.14159265 / 5.0;
  float a = atan(p.x, p.y);
  float w = mod(a + half_, 2.0 * half_) - half_;  // angle from the nearest point
  vec2 q = length(p) * vec2(cos(w), abs(sin(w)));  // that point along +x
  vec2 tip = vec2(r, 0.0);
  vec2 dent = inner * r * vec2(cos(half_), sin(half_));
  vec2 e = dent - tip, v = q - tip;
  float t = clamp(dot(v, e) / dot(e, e), 0.0, 1.0);
  float d = length(v - e * t);
  return Cross2(e, v) > 0.0 ? -d : d;
}

void main() {
  int code = int(v_shape.x + 0.5);
  int kind = code - (code / 16) * 16;
  int mask = code / 16;
  vec4 c = v_color;
  if (kind == 0) {
    o_color = c;
    return;
  }
  if (kind == 8) {
    o_color = texture(u_view, v_local / max(2.0 * v_shape.zw, vec2(1e-4)) + 0.5) * c;
    return;
  }
  if (kind == 4) {
    float s = texture(u_font, v_local).r;
    float w = max(fwidth(s), 1e-4) * 0.7;
    o_color = vec4(c.rgb, c.a * smoothstep(0.5 - w, 0.5 + w, s));
    return;
  }
  vec2 p = v_local;
  vec2 h = v_shape.zw;
  float prm = v_shape.y;
  float m = min(h.x, h.y);
  float d;
  if (kind == 1) {
    d = RoundBox(p, h, min(prm, m));
  } else if (kind == 2) {
    d = (length(p / h) - 1.0) * m;
  } else if (kind == 3) {
    d = abs(length(p) - (m - prm * 0.5)) - prm * 0.5;
  } else if (kind == 5) {
    d = TriangleDistance(p, h);
  } else if (kind == 6) {
    d = StarDistance(p, m, prm);
  } else {
    d = SegmentDistance(p, v_extra.xy, v_extra.zw) - prm;
  }
  float px = max(length(fwidth(p)) * 0.7071, 1e-5);
  float a = clamp(0.5 - d / px, 0.0, 1.0);
  if (mask == 1) {
    float inside = min(min(p.x - v_extra.x, v_extra.z - p.x), min(p.y - v_extra.y, v_extra.w - p.y));
    a *= clamp(0.5 + inside / px, 0.0, 1.0);
  } else if (mask >= 2) {
    float ang = atan(mask == 2 ? p.x : -p.x, p.y);
    float share = (ang < 0.0 ? ang + 6.2831853 : ang) / 6.2831853;
    if (share > v_extra.x) a = 0.0;
  }
  o_color = vec4(c.rgb, c.a * a);
}
)";

#undef ZD_FOG

}  // namespace zd::shaders
