#pragma once
// Vector, angle and rotation helpers in the engine's conventions: metres, seconds and
// degrees; Y up, +Z forward, left-handed. Euler angles (x pitch, y yaw, z roll) apply Z,
// then X, then Y. glm's rotation matrices already turn the right way for these axes
// (+90° about Y turns +Z into +X; +90° about X turns +Z into -Y, looking down).

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using quat = glm::quat;

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// Vectors at most this long normalise to zero.
inline constexpr float NormalizeEpsilon = 1e-5f;

// ---- Scalars ------------------------------------------------------------------------

// Clamps into [min, max]; below min gives min, otherwise above max gives max.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps from current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// Equal within a relative tolerance of 1e-6 (or a few of the smallest floats near zero).
bool Approximately(float a, float b);

// Critically damped spring toward target; velocity is carried between calls through the
// reference. Pass Infinity as maxSpeed for no speed limit. Never overshoots the target:
// when a step would pass it, the result is the target and the velocity becomes zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// ---- Angles (degrees) -----------------------------------------------------------------

// t wrapped into [0, length).
float Repeat(float t, float length);
// Shortest signed difference from a to b, in (-180, 180].
float DeltaAngle(float a, float b);
// Interpolates from a toward b the shortest way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// ---- Vectors --------------------------------------------------------------------------

float Dot(const vec3& a, const vec3& b);
// Left-handed reading of the usual formula: Cross(up, forward) is right.
vec3 Cross(const vec3& a, const vec3& b);
float Magnitude(const vec3& v);
float SqrMagnitude(const vec3& v);
float Distance(const vec3& a, const vec3& b);
// The unit vector along v; the zero vector when |v| <= NormalizeEpsilon.
vec3 Normalize(const vec3& v);
vec3 Lerp(const vec3& a, const vec3& b, float t);
vec3 LerpUnclamped(const vec3& a, const vec3& b, float t);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistanceDelta);
vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
// Unsigned angle between two directions in [0, 180]; 0 when either is (nearly) zero.
float Angle(const vec3& from, const vec3& to);
// Angle(from, to), negative when Cross(from, to) points against axis (a positive angle
// is a positive rotation about axis, as a +90° yaw turns +Z into +X).
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);

// ---- Rotations ------------------------------------------------------------------------

// Rotation by the Euler angles in degrees: Z first, then X, then Y.
quat Euler(const vec3& degrees);
// Euler angles of q, each in [0, 360), such that Euler(EulerAngles(q)) is q's rotation.
// Pitch is kept in [-90, 90] (written as [0, 90] or [270, 360)); at pitch ±90 the roll is 0.
vec3 EulerAngles(const quat& q);
// Rotation whose +Z is forward and whose +Y is as close to up as possible. A zero forward
// gives identity; a forward parallel to up gives the shortest turn from +Z to forward.
quat LookRotation(const vec3& forward, const vec3& up = vec3(0.0f, 1.0f, 0.0f));
// Rotation by degrees about axis (need not be unit); identity for a zero axis.
quat AngleAxis(float degrees, const vec3& axis);
// Angle in degrees of the rotation that takes a to b, in [0, 180].
float Angle(const quat& a, const quat& b);
// Spherical interpolation the short way; t clamped to [0, 1].
quat Slerp(const quat& a, const quat& b, float t);
// Turns from toward to by at most maxDegrees.
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
vec3 Rotate(const quat& q, const vec3& v);
vec3 Forward(const quat& q);
vec3 Right(const quat& q);
vec3 Up(const quat& q);

} // namespace engine::math
