#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {

using dvec3 = glm::dvec3;
using dquat = glm::dquat;

constexpr double PiD = 3.14159265358979323846;
// Below this cosine of the pitch, yaw and roll turn about the same axis; the whole turn is
// then given as yaw and the roll is reported as 0.
constexpr double GimbalCos = 1e-5;

// Degrees wrapped into [0, 360) as a float (a value that rounds up to 360 becomes 0).
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    const auto f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

dquat AxisRotation(double radians, const dvec3& unitAxis) { return glm::angleAxis(radians, unitAxis); }

// The shortest turn from +Z to the unit vector to.
dquat FromForward(const dvec3& to) {
    if (to.z < -1.0 + 1e-12) return dquat(0.0, 0.0, 1.0, 0.0); // half turn of yaw keeps +Y up
    // cross(+Z, to) is (-to.y, to.x, 0); (1 + cos, sin * axis) is twice the half-angle form.
    return glm::normalize(dquat(1.0 + to.z, -to.y, to.x, 0.0));
}

} // namespace

// ---- Scalars ------------------------------------------------------------------------

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    if (a == b) return true;
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

namespace {
// The coefficients of one smoothing step: the spring's rate, its decay over the step and the
// largest change it may make.
struct DampStep {
    float omega;
    float decay;
    float maxChange;
};

DampStep MakeDampStep(float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x), std::max(0.0f, maxSpeed) * smoothTime};
}
} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // A step of no time changes nothing (and must not divide the velocity by zero).
    if (!(deltaTime > 0.0f)) return current;
    const auto [omega, decay, maxChange] = MakeDampStep(smoothTime, maxSpeed, deltaTime);
    const float originalTo = target;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

// ---- Angles -------------------------------------------------------------------------

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    return r >= length ? 0.0f : r;
}

float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vectors --------------------------------------------------------------------------

float Dot(const vec3& a, const vec3& b) { return glm::dot(a, b); }

vec3 Cross(const vec3& a, const vec3& b) { return glm::cross(a, b); }

// Lengths are taken in double so that large components neither overflow nor lose the
// result (a float |v|² overflows from about 1.8e19 on).
float Magnitude(const vec3& v) { return static_cast<float>(glm::length(dvec3(v))); }

float SqrMagnitude(const vec3& v) { return glm::dot(v, v); }

float Distance(const vec3& a, const vec3& b) { return static_cast<float>(glm::length(dvec3(a) - dvec3(b))); }

vec3 Normalize(const vec3& v) {
    const dvec3 d(v);
    const double length = glm::length(d);
    if (!(length > static_cast<double>(NormalizeEpsilon))) return vec3(0.0f);
    return vec3(d / length);
}

vec3 Lerp(const vec3& a, const vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

vec3 LerpUnclamped(const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }

vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistanceDelta) {
    const dvec3 diff = dvec3(target) - dvec3(current);
    const double sq = glm::dot(diff, diff);
    const double maxD = maxDistanceDelta;
    if (sq == 0.0 || (maxD >= 0.0 && sq <= maxD * maxD)) return target;
    return vec3(dvec3(current) + diff / std::sqrt(sq) * maxD);
}

vec3 SmoothDamp(const vec3& current, const vec3& targetIn, vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    const auto [omega, decay, maxChange] = MakeDampStep(smoothTime, maxSpeed, deltaTime);
    vec3 change = current - targetIn;
    const float sq = SqrMagnitude(change);
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    const vec3 target = current - change;
    const vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    vec3 output = target + (change + temp) * decay;
    if (glm::dot(targetIn - current, output - targetIn) > 0.0f) {
        output = targetIn;
        velocity = vec3(0.0f);
    }
    return output;
}

float Angle(const vec3& from, const vec3& to) {
    const dvec3 a(from), b(to);
    if (glm::length(a) * glm::length(b) < 1e-15) return 0.0f;
    // atan2 stays accurate for small and near-180° angles, where acos of the cosine does not.
    return static_cast<float>(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * 180.0 / PiD);
}

float SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(dvec3(axis), glm::cross(dvec3(from), dvec3(to))) < 0.0 ? -angle : angle;
}

// ---- Rotations ------------------------------------------------------------------------

quat Euler(const vec3& degrees) {
    const dvec3 r = dvec3(degrees) * (PiD / 180.0);
    const dquat q =
        AxisRotation(r.y, dvec3(0, 1, 0)) * AxisRotation(r.x, dvec3(1, 0, 0)) * AxisRotation(r.z, dvec3(0, 0, 1));
    return quat(q);
}

vec3 EulerAngles(const quat& rotation) {
    dquat q(rotation);
    const double length = glm::length(q);
    if (!(length > 0.0)) return vec3(0.0f);
    q /= length;
    // With M = Ry·Rx·Rz: row 1, column 2 is -sin(pitch); column 2 of rows 0 and 2 is
    // cos(pitch)·(sin, cos)(yaw). glm matrices are indexed [column][row].
    const glm::dmat3 m = glm::mat3_cast(q);
    const double cosPitch = std::hypot(m[2][0], m[2][2]);
    const double pitch = std::atan2(-m[2][1], cosPitch);
    // At pitch ±90 the first column (with roll 0) is (cos yaw, 0, -sin yaw).
    const double yaw = cosPitch > GimbalCos ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    // Roll is what remains once yaw and pitch are undone; taking it from the remainder keeps
    // the three angles consistent even where yaw is poorly conditioned near the poles.
    const dquat rest =
        glm::inverse(AxisRotation(pitch, dvec3(1, 0, 0))) * glm::inverse(AxisRotation(yaw, dvec3(0, 1, 0))) * q;
    const double roll = 2.0 * std::atan2(rest.z, rest.w);
    const double toDeg = 180.0 / PiD;
    return vec3(Wrap360(pitch * toDeg), Wrap360(yaw * toDeg), Wrap360(roll * toDeg));
}

quat LookRotation(const vec3& forward, const vec3& up) {
    const dvec3 f0(forward), u0(up);
    const double fLength = glm::length(f0);
    if (!(fLength > static_cast<double>(NormalizeEpsilon))) return quat(1.0f, 0.0f, 0.0f, 0.0f);
    const dvec3 f = f0 / fLength;
    const double uLength = glm::length(u0);
    const dvec3 right = uLength > 0.0 ? glm::cross(u0 / uLength, f) : dvec3(0.0);
    const double rLength = glm::length(right);
    if (!(rLength > 1e-9)) return glm::normalize(quat(FromForward(f)));
    const dvec3 r = right / rLength;
    const dvec3 u = glm::cross(f, r);
    return glm::normalize(quat(glm::quat_cast(glm::dmat3(r, u, f))));
}

quat AngleAxis(float degrees, const vec3& axis) {
    const dvec3 a(axis);
    const double length = glm::length(a);
    if (!(length > 0.0)) return quat(1.0f, 0.0f, 0.0f, 0.0f);
    return quat(AxisRotation(static_cast<double>(degrees) * (PiD / 180.0), a / length));
}

float Angle(const quat& a, const quat& b) {
    const quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(vec3(d.x, d.y, d.z));
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Rad2Deg;
}

quat Slerp(const quat& a, const quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

quat RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

vec3 Rotate(const quat& q, const vec3& v) { return q * v; }

vec3 Forward(const quat& q) { return q * vec3(0.0f, 0.0f, 1.0f); }

vec3 Right(const quat& q) { return q * vec3(1.0f, 0.0f, 0.0f); }

vec3 Up(const quat& q) { return q * vec3(0.0f, 1.0f, 0.0f); }

} // namespace engine::math
