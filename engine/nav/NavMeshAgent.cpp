/*
 * Keeps an agent's settings and destination on the component and carries them into the Detour
 * crowd of the surface it is bound to. The surface reference and crowd index together say whether
 * it is bound, and code that reaches into the crowd checks them first. Setters store their value,
 * then push the parameters if bound. Around the crowd's update, BeforeCrowdUpdate rebinds an agent
 * whose object was moved from elsewhere, and AfterCrowdUpdate copies the position back, turns the
 * object and detects arrival. Stopping and arriving both work by a maximum speed of zero, which
 * leaves the path in place.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationModule.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

void CheckNonNegative(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("value", "Value must be zero or positive.");
}

void CheckPositive(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentOutOfRangeException("value", "Value must be positive.");
}

// Shortest signed difference of two angles in degrees, within [-180, 180].
float DeltaAngle(float from, float to) {
    // From 170 to -170 the raw difference is -340, which becomes 20: the short way across the 180
    // degree seam.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The yaw (degrees) that turns +Z toward the horizontal direction (x, z).
float YawOf(float x, float z) { return glm::degrees(std::atan2(x, z)); }

} // namespace

void NavMeshAgent::SetSpeed(float value) {
    CheckNonNegative(value);
    _speed = value;
    ApplyParams();
}

void NavMeshAgent::SetStoppingDistance(float value) {
    CheckNonNegative(value);
    _stoppingDistance = value;
    // Lifts the halt so that arrival is judged afresh: an agent that halted 2.5 m away under a
    // distance of 3 walks on when it is set to 1.
    if (_arrived) {
        _arrived = false;
        ApplyParams();
    }
}

void NavMeshAgent::SetRadius(float value) {
    CheckPositive(value);
    _radius = value;
    ApplyParams();
}

void NavMeshAgent::SetHeight(float value) {
    CheckPositive(value);
    _height = value;
    ApplyParams();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType value) {
    _avoidance = value;
    ApplyParams();
}

bool NavMeshAgent::isOnNavMesh() const noexcept { return _crowdIndex >= 0 && static_cast<bool>(_surface); }

void NavMeshAgent::FillParams(dtCrowdAgentParams& params) const {
    // Fields not set below, such as the separation weight and the query filter index, must be zero
    // rather than stack leftovers.
    std::memset(&params, 0, sizeof(params));
    params.radius = _radius;
    params.height = _height;
    params.maxAcceleration = _acceleration;
    params.maxSpeed = (_isStopped || _arrived) ? 0.0f : _speed;
    // With the default radius of 0.5 this is 15 m, and the neighbour range below is 4 m.
    params.pathOptimizationRange = _radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (_avoidance == ObstacleAvoidanceType::None) {
        // No neighbours within reach: the agent neither steers around nor collides with others.
        params.collisionQueryRange = 0.01f;
    } else {
        params.collisionQueryRange = _radius * 8.0f;
        // Steering around the others only: the crowd's separation pushes agents apart as
        // far as the query range and would keep neighbours from reaching close destinations.
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // None has no preset of its own, so the crowd's preset index is one less than the enum
        // value: LowQuality gives 0, HighQuality gives 3.
        params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(_avoidance) - 1);
    }
}

void NavMeshAgent::ApplyParams() {
    if (!isOnNavMesh()) return;
    dtCrowdAgentParams params;
    FillParams(params);
    _surface->_data->crowd->updateAgentParameters(_crowdIndex, &params);
}

// Plans the stored destination again on the current surface. Polygon references belong to one
// mesh, so the point is looked up anew instead of keeping its old reference.
void NavMeshAgent::RequestMove() {
    if (!isOnNavMesh() || !_hasDestination) return;
    nav_detail::NavMeshData& data = *_surface->_data;
    const float target[3] = {_destination.x, _destination.y, _destination.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            data.query->findNearestPoly(target, nav_detail::kDestinationExtents, &data.filter, &ref, nearest)) ||
        ref == 0) {
        // The crowd drops its target, but _hasDestination stays set, so a later call can try the
        // same point again.
        data.crowd->resetMoveTarget(_crowdIndex);
        return;
    }
    _destination = nav_detail::ToVec(nearest);
    data.crowd->requestMoveTarget(_crowdIndex, ref, nearest);
}

// When no polygon is near the target, the previous destination and path stay as they were. A new
// destination does not undo Stop: the path is planned, but the agent waits for Resume.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isOnNavMesh()) {
        Debug::LogError("SetDestination can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    nav_detail::NavMeshData& data = *_surface->_data;
    const float pos[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            data.query->findNearestPoly(pos, nav_detail::kDestinationExtents, &data.filter, &ref, nearest)) ||
        ref == 0)
        return false;
    _destination = nav_detail::ToVec(nearest);
    _hasDestination = true;
    if (_arrived) {
        _arrived = false;
        ApplyParams();
    }
    // This just files the request; the path is worked out during later crowd updates, and
    // pathPending is true meanwhile.
    return data.crowd->requestMoveTarget(_crowdIndex, ref, nearest);
}

bool NavMeshAgent::pathPending() const {
    if (!isOnNavMesh()) return false;
    const dtCrowdAgent* ag = _surface->_data->crowd->getAgent(_crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    if (!isOnNavMesh()) return false;
    return _surface->_data->crowd->getAgent(_crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    if (!isOnNavMesh() || !_hasDestination) return 0.0f;
    if (pathPending()) return std::numeric_limits<float>::infinity();
    const nav_detail::NavMeshData& data = *_surface->_data;
    const dtCrowdAgent* ag = data.crowd->getAgent(_crowdIndex);
    // A target that failed or was reset counts as infinitely far too, so a test for a small
    // distance does not mistake it for arrival.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    float straight[3 * nav_detail::kMaxPathPolygons];
    int count = 0;
    // Pulls the polygon corridor into a line of corners from the agent to its target. The first
    // corner is the agent's own position and adds nothing to the sum.
    data.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                 ag->corridor.getPathCount(), straight, nullptr, nullptr, &count,
                                 nav_detail::kMaxPathPolygons);
    float total = 0.0f;
    glm::vec3 previous = nav_detail::ToVec(ag->npos);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = nav_detail::ToVec(straight + 3 * i);
        total += glm::distance(previous, corner);
        previous = corner;
    }
    return total;
}

glm::vec3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh()) return glm::vec3(0.0f);
    return nav_detail::ToVec(_surface->_data->crowd->getAgent(_crowdIndex)->vel);
}

void NavMeshAgent::Stop() {
    // Set before the mesh check, so a stop requested off the mesh is remembered.
    _isStopped = true;
    if (!isOnNavMesh()) return;
    dtCrowdAgent* ag = _surface->_data->crowd->getEditableAgent(_crowdIndex);
    // Zero maximum speed alone would let the crowd brake by the acceleration: from 3.5 m/s at 8
    // m/s² that takes about 0.44 s. Clearing the actual, adjusted and desired velocities halts the
    // agent at once.
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) v[0] = v[1] = v[2] = 0.0f;
    ApplyParams();
}

void NavMeshAgent::Resume() {
    // Leaves _arrived alone, so an agent that has reached its destination stays halted.
    _isStopped = false;
    ApplyParams();
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!isActiveAndEnabled()) return false;
    NavigationModule& nav = Engine::Current().GetModule<NavigationModule>();
    // Searched before unbinding, so a failed warp leaves the agent bound where it was.
    const auto placement = nav.FindPlacement(position);
    if (!placement) return false;
    nav.Unbind(*this);
    _arrived = false;
    nav.Bind(*this, *placement);
    return true;
}

void NavMeshAgent::OnEnable() {
    // Taken before the agent is added, so that BeforeCrowdUpdate measures movement from here and
    // not from a position of an earlier enabling.
    _lastPosition = transform().position();
    Engine::Current().GetModule<NavigationModule>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationModule* nav = Engine::FindCurrentModule<NavigationModule>()) nav->RemoveAgent(*this);
    _surface.Reset();
    _crowdIndex = -1;
    // The destination is forgotten, but _isStopped survives: a stopped agent still needs Resume
    // after being enabled again.
    _hasDestination = false;
    _arrived = false;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    const glm::vec3 now = transform().position();
    // AfterCrowdUpdate records the position it wrote, so the crowd's own moves do not count here;
    // the tolerance of 0.1 mm absorbs rounding.
    if (glm::distance(now, _lastPosition) <= 1e-4f) return;
    // Moved by something else than the crowd: placed again where it now stands.
    NavigationModule& nav = Engine::Current().GetModule<NavigationModule>();
    const auto placement = nav.FindPlacement(now);
    nav.Unbind(*this);
    // Recorded even without a placement: the agent is then off the mesh, and this check does not
    // search again until the object moves once more.
    _lastPosition = now;
    if (placement) nav.Bind(*this, *placement);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (!isOnNavMesh()) return;
    const dtCrowdAgent* ag = _surface->_data->crowd->getAgent(_crowdIndex);
    Transform& t = transform();
    t.SetPosition(nav_detail::ToVec(ag->npos));
    // Read back from the transform rather than taken from the crowd, so that any rounding in the
    // transform is not taken for a move next time.
    _lastPosition = t.position();

    // Below 0.01 m/s across the ground (1e-4 is its square) the direction is mostly noise and
    // would make the object twitch.
    if (_updateRotation && ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 1e-4f) {
        const glm::vec3 forward = t.forward();
        const float current = YawOf(forward.x, forward.z);
        const float wanted = YawOf(ag->vel[0], ag->vel[2]);
        const float step = _angularSpeed * dt;
        // At 120 degrees per second and a dt of 0.02 the turn is at most 2.4 degrees, and the
        // clamp ends it exactly on the wanted yaw.
        const float delta = std::clamp(DeltaAngle(current, wanted), -step, step);
        // The rotation is rebuilt from yaw alone, so any pitch or roll of the object is lost while
        // it walks.
        t.SetRotation(glm::angleAxis(glm::radians(current + delta), glm::vec3(0, 1, 0)));
    }

    // The crowd keeps just the next few corners. Their summed length is the whole remaining
    // distance only if the last one is the end of the path; otherwise a winding path could count
    // as finished early. A stopping distance of zero skips this halt.
    if (_hasDestination && !_arrived && _stoppingDistance > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
        float left = 0.0f;
        glm::vec3 previous = nav_detail::ToVec(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            const glm::vec3 corner = nav_detail::ToVec(ag->cornerVerts + 3 * i);
            left += glm::distance(previous, corner);
            previous = corner;
        }
        // With legs of 0.6 m and 0.3 m left and a stopping distance of 1, the sum of 0.9 counts as
        // arrived.
        if (left <= _stoppingDistance) {
            _arrived = true;
            ApplyParams();
        }
    }
}

} // namespace engine
