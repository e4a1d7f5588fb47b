#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
namespace engine::math {
inline glm::quat Euler(const glm::vec3& d) { glm::vec3 r = glm::radians(d); return glm::angleAxis(r.y, glm::vec3(0,1,0)) * glm::angleAxis(r.x, glm::vec3(1,0,0)) * glm::angleAxis(r.z, glm::vec3(0,0,1)); }
inline glm::vec3 EulerAngles(const glm::quat& q) { return glm::degrees(glm::eulerAngles(q)); }
inline glm::quat LookRotation(const glm::vec3& f, const glm::vec3& up) { return glm::quatLookAtLH(glm::normalize(f), up); }
}
