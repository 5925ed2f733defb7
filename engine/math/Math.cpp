/*
 * Scalar, vector and quaternion helpers, plus the operations of the Bounds box. The free functions
 * work on their arguments alone; the one value carried between calls is the velocity that a
 * SmoothDamp caller keeps. Larger helpers are built from small ones: angle functions wrap through
 * Repeat and DeltaAngle, and clamped interpolation goes through Clamp01. Degenerate input such as
 * a zero vector usually gets a plain fallback value instead of a division by zero. Normalized
 * returns an exact zero vector for very short input, and the rotation builders compare against
 * that to fall back to identity.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

// A NaN fails both comparisons and is returned as it came, so clamping does not filter it out.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // A reversed range works too: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
    return Clamp01((value - a) / (b - a));
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Returns target itself once it is within reach, so repeated calls land on it exactly. A negative
// maxDelta moves away from it.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

template <typename V>
static V MoveTowardsVector(const V& current, const V& target, float maxDistanceDelta) {
    V delta = target - current;
    float sq = glm::dot(delta, delta);
    // Coincident points must return here, before the division by the distance. The sign test is
    // needed because squaring hides the sign: a step of -5 would otherwise count as reaching a
    // target 3 away.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta / std::sqrt(sq) * maxDistanceDelta;
}

Vector2 MoveTowards(const Vector2& c, const Vector2& t, float d) { return MoveTowardsVector(c, t, d); }
Vector3 MoveTowards(const Vector3& c, const Vector3& t, float d) { return MoveTowardsVector(c, t, d); }

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor makes negative input wrap upward: -30 with length 360 gives -30 + 360 = 330. The clamp
    // catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // Folds a period of twice the length into a triangle wave: with length 3, t = 5 gives 3 - |5 -
    // 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not target, so the result is not wrapped: from 350 towards 30 with
    // a step of 15 it is 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring, as game engines conventionally approximate it.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Kept because target is moved below, while the overshoot test needs the real goal.
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the goal closer: from 0 to 100 with maxSpeed 10 and smoothTime 0.5,
    // change is cut from -100 to -5 and the spring aims at 5.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Holds when the output has passed the goal; the spring then stops there with zero velocity.
    // The deltaTime test avoids dividing by zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about 0.001 at 1000, and has a floor near
    // 9.5e-7 for values around zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }  // default rounding mode: ties to even
int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }

Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

Vector2 Normalized(const Vector2& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector2(0);
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // The cross product points along axis for a positive turn: forward to right about up gives
    // +90.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
    float sq = glm::dot(onNormal, onNormal);
    // The limit applies to the squared length, so normals shorter than about 0.00035 count as
    // zero, and ProjectOnPlane then returns its vector unchanged.
    if (sq < std::numeric_limits<float>::epsilon()) return Vector3(0);
    return onNormal * (glm::dot(vector, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = glm::dot(v, v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = glm::dot(v, v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // What is left of nb after removing its share along na, so na and rel span the plane of the
    // turn.
    Vector3 rel = nb - na * dot;
    // Parallel or opposite vectors define no such plane, so a straight line is used.
    if (glm::length(rel) < 1e-6f) return Lerp(a, b, t);
    rel = glm::normalize(rel);
    // Direction and length are interpolated separately: halfway from (2,0,0) to (0,4,0) is a 45
    // degree turn with length 3.
    return (na * std::cos(theta) + rel * std::sin(theta)) * LerpUnclamped(la, lb, t);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == Vector3(0)) return kQuaternionIdentity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first. EulerAngles relies on this order, so the two must change
    // together.
    return AngleAxis(y, kVectorUp) * AngleAxis(x, kVectorRight) * AngleAxis(z, kVectorForward);
}

Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

static float WrapDegrees(float deg) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;  // keep results in [0, 360)
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // q = Ry * Rx * Rz; read the angles off the rotation matrix (column-major: m[col][row]).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sinX = -m[2][1];
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near a pitch of 90 degrees both atan2 arguments shrink towards zero, and yaw and roll can no
    // longer be told apart.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0)) return kQuaternionIdentity;
    Vector3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Looking along the up axis: any right axis will do, keep it stable.
        right = glm::cross(std::fabs(f.y) < 0.99f ? kVectorUp : kVectorForward, f);
    }
    right = glm::normalize(right);
    Vector3 newUp = glm::cross(f, right);
    glm::mat3 m(right, newUp, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return kQuaternionIdentity;
    return glm::rotation(a, b);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping on a negative dot product takes the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(
        Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The cutoff reports angles below roughly 0.16 degrees as exactly 0, which makes RotateTowards
    // finish on its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float lc = glm::length(current), lt = glm::length(target);
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float newLen = MoveTowards(lc, lt, maxMagnitudeDelta);
    if (angle < 1e-6f) return current / lc * newLen;
    float t = std::min(1.0f, maxRadiansDelta / angle);
    // Slerp gets unit vectors so that it settles direction only; the length comes from newLen.
    return Normalized(Slerp(current / lc, target / lt, t)) * newLen;
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

// A default Bounds is a point at the origin, so growing one keeps the origin inside. Call
// SetMinMax first to start elsewhere.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
void Bounds::Encapsulate(const Bounds& o) {
    Encapsulate(o.min());
    Encapsulate(o.max());
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes overlap only if their ranges overlap on all three axes; touching faces count.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

}  // namespace engine
