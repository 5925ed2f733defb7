#pragma once
// Vectors, quaternions and the helpers the game uses, on GLM.
// Conventions: Y up, Z forward, X right; angles in degrees; a positive yaw turns
// +Z toward +X, a positive pitch turns the forward axis downward.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
}  // namespace Mathf

inline const Vector3 kVectorZero{0, 0, 0};
inline const Vector3 kVectorOne{1, 1, 1};
inline const Vector3 kVectorUp{0, 1, 0};
inline const Vector3 kVectorDown{0, -1, 0};
inline const Vector3 kVectorForward{0, 0, 1};
inline const Vector3 kVectorBack{0, 0, -1};
inline const Vector3 kVectorRight{1, 0, 0};
inline const Vector3 kVectorLeft{-1, 0, 0};
inline const Quaternion kQuaternionIdentity{1, 0, 0, 0};

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
/// Interpolates with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
/// Like MoveTowards but the shortest way round a 360 degree circle.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Shortest signed difference from current to target, degrees in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Mathf::Infinity);
float Sign(float f);  ///< 1 for zero and positive values, -1 for negative ones.
bool Approximately(float a, float b);
/// Rounds to the nearest integer, ties to even.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  ///< Zero for vectors too short to normalise.
Vector2 Normalized(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
/// Angle between two vectors in degrees, [0, 180]; 0 if either is zero.
float Angle(const Vector3& from, const Vector3& to);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Project(const Vector3& vector, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

/// Rotation about Z, then X, then Y, in degrees.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& euler);
/// Each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// The rotation whose +Z is forward and whose +Y is as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Spherical interpolation, t clamped to [0, 1], the short way round.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
/// Turns from toward to by at most maxDegreesDelta.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
/// Rotates a vector toward another by at most maxRadiansDelta and changes its length by at most maxMagnitudeDelta.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta, float maxMagnitudeDelta);
/// Angle between two rotations in degrees, [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);

/// An axis-aligned box.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  ///< Half the size.

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx);
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(const Vector3& point) const;
};

}  // namespace engine
