/*
 * Holds the GLSL text of three vertex and fragment pairs: surface, sky and 2D layer. Within a
 * pair, the outputs of the vertex stage reach the fragment stage by name, so a renamed or retyped
 * `out` must change in both strings. The surface pair branches on uMode in both stages: terrain
 * gets its colour per vertex and its grain per fragment, while fog is mixed in last, after the
 * colour of every mode. The C++ compiler sees only strings, so a GLSL mistake appears when the
 * driver compiles them.
 */
#include "engine/platform/gl/Shaders.h"

namespace wh::shaders {

// The noise hashes the four lattice corners around a point and blends them with smoothed weights,
// so neighbouring cells meet without a step. For terrain, slope is 0 on flat ground and 1 on a
// vertical wall: at 45 degrees n.y is about 0.707, slope 0.293, and smoothstep gives about 12%
// rock. Sand fades out from 1 to 3 units above uTerrain.x. Snow comes in over 30 units above
// uTerrain.y and is mixed last, so it covers the other layers except where slope reaches 0.6.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform int uMode;
uniform vec2 uTerrain;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float bottom = mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x);
  float top = mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x);
  return mix(bottom, top, f.y);
}

void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
  vColor = aColor;
  if (uMode == 3) {
    // Terrain colour from height and slope, per vertex (the fragment adds detail).
    vec3 n = normalize(vNormal);
    float h = w.y;
    float slope = 1.0 - clamp(n.y, 0.0, 1.0);
    float v = noise(w.xz * 0.004) * 0.6 + noise(w.xz * 0.02) * 0.4;
    vec3 grass = mix(vec3(0.25, 0.40, 0.16), vec3(0.44, 0.52, 0.24), v);
    vec3 rock = mix(vec3(0.42, 0.39, 0.35), vec3(0.55, 0.52, 0.47), v);
    vec3 sand = vec3(0.76, 0.70, 0.52);
    vec3 c = mix(grass, rock, smoothstep(0.25, 0.45, slope));
    c = mix(sand, c, smoothstep(uTerrain.x + 1.0, uTerrain.x + 3.0, h));
    float snow = smoothstep(uTerrain.y, uTerrain.y + 30.0, h) * (1.0 - smoothstep(0.45, 0.6, slope));
    c = mix(c, vec3(0.93, 0.94, 0.97), snow);
    vColor = vec4(c, 1.0) * aColor;
  }
  gl_Position = uViewProj * w;
}
)";

// Modes: 0 lit, 1 unlit, 2 water, 3 terrain, 4 soft particle, 5 unlit vertex colour (lines). The
// renderer builds one program per mode, uMode a constant in each (see SceneRenderer).
// uDetail: a tiling value-noise picture (texture unit 1) for terrain grain and water ripples.
const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uDetail;
uniform int uUseTex;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform int uMode;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uTime;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec4 uRipple;          // water: offsets of the two ripple layers (xy, zw), widths of the detail picture
uniform vec2 uRippleStrength;  // water: how far each layer tilts the normal
uniform int uHasReflection;    // water: 1 when uReflection holds the mirrored scene
uniform sampler2D uReflection;
uniform mat4 uReflectionProj;  // world → the reflection picture (projective)
out vec4 fragColor;

void main() {
  vec4 base = uColor * vColor;
  if (uUseTex == 1) base *= texture(uTex, vUv * uTexScale + uTexOffset);
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDir;
  vec3 rgb;
  if (uMode == 3) base.rgb *= 0.8 + 0.4 * texture(uDetail, vWorld.xz * 0.05).r;
  if (uMode == 2) {
    vec2 a = texture(uDetail, vWorld.xz * 0.01 + uRipple.xy).rg;
    vec2 b = texture(uDetail, vWorld.xz * 0.023 + uRipple.zw).gr;
    vec2 tilt = ((a - 0.5) * uRippleStrength.x + (b - 0.5) * uRippleStrength.y) * 2.5;
    n = normalize(vec3(tilt.x, 1.0, tilt.y));
    vec3 view = normalize(uCameraPos - vWorld);
    float fresnel = pow(1.0 - max(dot(n, view), 0.0), 3.0);
    vec3 r = reflect(-view, n);
    float specular = pow(max(dot(r, toLight), 0.0), 120.0);
    float diff = max(dot(n, toLight), 0.0);
    rgb = base.rgb * (uAmbient + (1.0 - uAmbient) * diff);
    // The sky it mirrors: the sky dome's gradient along the reflected ray, as the sky pass draws it.
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(r.y, 0.0, 1.0), 0.55));
    if (uHasReflection == 1) {
      // The mirrored scene where the viewer sees this point, shifted by the ripples.
      vec4 p = uReflectionProj * vec4(vWorld, 1.0);
      sky = texture(uReflection, clamp(p.xy / p.w + tilt * 0.06, 0.001, 0.999)).rgb;
    }
    rgb = mix(rgb, sky, clamp(0.25 + fresnel * 0.75, 0.0, 1.0)) + uLightColor * specular * 1.5;
    base.a = clamp(base.a * (0.8 + 0.2 * fresnel), 0.0, 1.0);
  } else if (uMode == 1 || uMode == 4 || uMode == 5) {
    rgb = base.rgb;
    if (uMode == 4 && uUseTex == 0) {
      float d = length(vUv * 2.0 - 1.0);
      base.a *= 1.0 - smoothstep(0.2, 1.0, d);
    }
  } else {
    if (!gl_FrontFacing) n = -n;
    float diff = max(dot(n, toLight), 0.0);
    rgb = base.rgb * (vec3(uAmbient) + (1.0 - uAmbient) * diff * uLightColor);
  }
  if (uFog == 1) {
    float dist = length(vWorld - uCameraPos);
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1.0), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

// Three vertices without attributes make one triangle larger than the screen: gl_VertexID 0, 1 and
// 2 give (-1,-1), (3,-1) and (-1,3). With z equal to w the depth is 1 under the default depth
// range, so the depth test must let equal values pass (GL_LEQUAL) for the sky to appear over a
// depth buffer cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

// Unprojects the pixel on the near and far planes and subtracts, which gives the view ray without
// needing the camera position. Both gradients start from uHorizon at d.y = 0, so no seam shows
// there. Exponents below 1 leave the horizon colour quickly: d.y = 0.1 is already about 28% of the
// way to uTop. The water branch of the surface shader repeats the 0.55 curve, so change both
// together. uSunDir points towards the sun, unlike uLightDir there, which is negated before use.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(-d.y, 0.35));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 12.0) * 0.22);
  fragColor = vec4(c, 1.0);
}
)";

// Maps pixels to clip space and flips y, because clip space points up: on an 800 × 600 screen
// (0,0) becomes (-1,1) and (400,150) becomes (0,0.5). The flip also reverses the winding of
// triangles, which matters if face culling is on. The z of aPos is ignored, so depth cannot order
// overlapping shapes. uScreen must not be zero in either component.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// uTexMode: 0 plain colour, 1 RGBA picture, 2 single-channel glyph coverage.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTexMode;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTexMode == 1) c *= texture(uTex, vUv);
  else if (uTexMode == 2) c.a *= texture(uTex, vUv).r;
  fragColor = c;
}
)";

}  // namespace wh::shaders
