/*
 * Holds GLSL ES sources for full-screen copies, lit surfaces, particles and interface quads.
 * Stages are matched by the names and types of their in and out variables, so a varying renamed in
 * one string must change in its partners. kFullScreenVertex reads no vertex buffer: ids 0, 1 and 2
 * give (-1,-1), (3,-1) and (-1,3), one triangle covering the picture. The lit and particle
 * fragments are bodies only, joined as kWorldFragmentHead, kFog, then the body before compiling.
 */
#pragma once
// The renderer's own GLSL ES 3.00 programs.

namespace engine::glsl {

/// Full-screen triangle from the vertex id; `uv` runs 0..1 across the picture.
inline constexpr const char* kFullScreenVertex = R"(#version 300 es
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Point copy: the nearest source texel to each destination texel's centre, as the CPU copy picks it.
inline constexpr const char* kBlitPointFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec2 uScale;  // source texels per destination texel
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 texel = min(ivec2(floor(gl_FragCoord.xy * uScale)), size - 1);
    fragColor = texelFetch(_MainTex, texel, 0);
}
)";

// Copies with the texture's own filter: texture() obeys the sampler state, so smoothing depends on
// linear filtering being set for _MainTex, while the texelFetch of the point copy ignores it. In a
// picture 4 pixels wide the first one samples at u = 0.125, its centre.
inline constexpr const char* kBlitLinearFragment = R"(#version 300 es
precision highp float;
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
)";

// Goes through world space because the lights and fog of the fragment stage measure distances
// there. uUvST scales by xy, then shifts by zw: a uv of (0.5, 1) with (2, 2, 0.25, 0) becomes
// (1.25, 2). vNormal is not unit length after the matrix and interpolation, so kLitFragment
// normalizes it per pixel.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * world;
}
)";

/// Fog by the distance from the camera, shared by the programs that draw in the world; goes after the
/// version and precision lines.
inline constexpr const char* kFog = R"(
uniform vec3 uCameraPos;
uniform int uFogMode;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uFogColor;
vec3 Fogged(vec3 rgb, vec3 world) {
    if (uFogMode == 0) return rgb;
    float d = distance(world, uCameraPos);
    float f;
    if (uFogMode == 1) f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-6), 0.0, 1.0);
    else if (uFogMode == 2) f = 1.0 - exp(-uFogParams.z * d);
    else f = 1.0 - exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return mix(rgb, uFogColor, f);
}
)";

// Must open the joined source: #version is accepted only at the very start, and fragment shaders
// have no default float precision. kFog comes next so that Fogged is declared before a body calls
// it. With linear fog from 10 to 30, a point 15 away takes a quarter of uFogColor.
inline constexpr const char* kWorldFragmentHead = "#version 300 es\nprecision highp float;\n";

/// Per-pixel lights: the falloff and the spot's soft rim are those of Light::Attenuation. Follows kFog.
inline constexpr const char* kLitFragment = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz the way the light shines, w range
uniform vec4 uLightColor[MAX_LIGHTS];  // colour times intensity
uniform vec4 uLightSpot[MAX_LIGHTS];   // x half angle, y where the rim starts (degrees), z w their cosines
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (i >= uLightCount) break;
            int type = int(uLightPos[i].w + 0.5);
            vec3 l;
            float a = 1.0;
            if (type == 0) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 toPoint = vWorld - uLightPos[i].xyz;
                float d = length(toPoint);
                float range = max(uLightDir[i].w, 1e-6);
                if (d >= range) continue;
                float t = d / range;
                a = (1.0 - t * t) * (1.0 - t * t);
                l = -toPoint / max(d, 1e-6);
                if (type == 2 && d > 0.0) {
                    // Cosines decide inside, outside and the rim; the angle itself only on the rim.
                    float c = clamp(dot(uLightDir[i].xyz, -l), -1.0, 1.0);
                    if (c <= uLightSpot[i].z) continue;
                    if (c < uLightSpot[i].w) {
                        float angle = degrees(acos(c));
                        a *= 1.0 - clamp((angle - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), 0.0, 1.0);
                    }
                }
            }
            light += uLightColor[i].rgb * a * max(dot(n, l), 0.0);
        }
        rgb *= light;
    }
    rgb += uEmission;
    fragColor = vec4(Fogged(rgb, vWorld), base.a);
}
)";

/// The fallback when the lit program does not build: the colour alone.
inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
void main() { fragColor = uColor * texture(uTexture, vUv); }
)";

// Corners arrive already in world space, so there is no model matrix and vWorld is the position
// itself. Locations 1 and 2 hold uv and colour, unlike kLitVertex, so the two need different
// attribute set-ups. kParticleFragment expects uv to run 0..1 over the quad: with alpha 1 the spot
// is opaque out to half its radius, then fades to 0.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

/// A soft round spot, fogged like the surfaces. Follows kFog.
inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * clamp(1.0 - r, 0.0, 1.0) * 2.0;
    fragColor = vec4(Fogged(vColor.rgb, vWorld), min(a, 1.0));
}
)";

/// Interface quads in screen pixels (origin bottom left).
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Tints the texture by the vertex colour, alpha included, without light or fog. White vertices
// show the texture unchanged, and a plain coloured quad needs a white texture bound.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::glsl
