#pragma once
// NavMeshAgent: a walker moved by the Detour crowd of the navigation surface it stands
// on, at the navigation stage of every frame (stage 6), by the frame's scaled delta time.
//
// - Enabling the agent places it on the nearest enabled surface within 1 m across and 2 m
//   up or down (its object moves onto the mesh); with none near, it is not on a mesh and
//   stays where it is until a surface appears under it, it is warped onto one, or its
//   object is moved (it tries again at the next navigation stage).
// - Disabling it, or deactivating or destroying its object, takes it out of the crowd
//   and forgets its destination: an agent of an inactive object does not move.
// - Its object's position is written from the crowd at each navigation stage, and its
//   rotation turned toward the walking direction at the angular speed unless
//   updateRotation is off. Moving the object from elsewhere places the agent there
//   again (as Warp does) at the next navigation stage.
// - Arrival: the crowd slows the agent down near its destination; within the stopping
//   distance it brakes to a halt (the path is kept: hasPath stays true).
// - Off-mesh links: the surfaces build none, so isOnOffMeshLink is always false and
//   CompleteOffMeshLink does nothing.

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

struct dtCrowdAgentParams;

namespace engine {

class NavMeshSurface;
class NavigationModule;

enum class ObstacleAvoidanceType { None, LowQuality, MediumQuality, GoodQuality, HighQuality };

class NavMeshAgent final : public Component {
public:
    NavMeshAgent() = default;

    // Maximum speed (m/s), acceleration (m/s²), turning speed (degrees/s), stopping
    // distance (m), radius and height (m). All zero or more (radius and height positive);
    // otherwise an ArgumentOutOfRangeException "value".
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value);
    float stoppingDistance() const noexcept { return _stoppingDistance; }
    void SetStoppingDistance(float value);
    float radius() const noexcept { return _radius; }
    void SetRadius(float value);
    float height() const noexcept { return _height; }
    void SetHeight(float value);
    // None: walks through other agents. The qualities trade cost for smoother avoidance.
    ObstacleAvoidanceType obstacleAvoidanceType() const noexcept { return _avoidance; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType value);

    bool isOnNavMesh() const noexcept;

    // Plans a path to the point of the mesh nearest to the target (within 2 m across and
    // 4 m up or down). False when the agent is not on a mesh (logged as an error) or no
    // point of the mesh is near the target.
    bool SetDestination(const glm::vec3& target);
    // The destination on the mesh (the requested point moved onto it).
    const glm::vec3& destination() const noexcept { return _destination; }
    bool hasDestination() const noexcept { return _hasDestination; }

    // A path is being planned / has been planned.
    bool pathPending() const;
    bool hasPath() const;
    // Length of the remaining path: 0 without a destination, infinity while it is planned.
    float remainingDistance() const;
    // Current velocity from the crowd (zero off the mesh).
    glm::vec3 velocity() const;

    // Halts at once (keeping the path) / walks on.
    void Stop();
    void Resume();

    // Moves the agent to the point of a surface nearest to the position (same search as
    // placing it); false, and nothing moves, when the agent is not enabled or no surface is
    // near. A destination it had is planned again from there.
    bool Warp(const glm::vec3& position);

    bool isOnOffMeshLink() const noexcept { return false; }
    void CompleteOffMeshLink() noexcept {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationModule;
    friend class NavMeshSurface;

    void FillParams(dtCrowdAgentParams& params) const;
    void ApplyParams();
    void RequestMove();
    // Navigation stage: before and after the crowd's update.
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);

    Ref<NavMeshSurface> _surface;
    int _crowdIndex = -1;
    glm::vec3 _destination{0.0f};
    glm::vec3 _lastPosition{0.0f};
    bool _hasDestination = false;
    bool _isStopped = false;
    bool _arrived = false;
    bool _updateRotation = true;
    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    ObstacleAvoidanceType _avoidance = ObstacleAvoidanceType::HighQuality;
};

} // namespace engine
