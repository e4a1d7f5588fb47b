#pragma once
// NavMeshSurface: the walkable area of a level. The level's content declares the floor
// (rectangles or triangles) and the obstacle boxes standing on it, in the surface object's
// local space; Recast turns them into a navigation mesh, eroded by the agent radius, and a
// Detour crowd moves the agents that stand on it (see NavMeshAgent).
//
// The mesh is built at Awake when the surface has sources (so a level's mesh exists as
// soon as the level is created), and again whenever the sources or settings changed since
// the last build, at the next moment the mesh is needed (placing an agent, a query, the
// navigation stage) or when BuildNavMesh is called. A rebuild places the surface's agents
// again where they stand and plans their destinations again. Surfaces are expected to
// be level: their object turned about the vertical axis only.
//
// The surfaces declare no off-mesh links.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshAgent;
class NavigationModule;
namespace nav_detail {
struct NavMeshData;
}

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // metres kept free between agents' centres and obstacles
    float agentHeight = 2.0f;    // clearance an agent needs
    float agentMaxClimb = 0.4f;  // highest step walked up
    float agentMaxSlope = 45.0f; // degrees
    float cellSize = 0.0f;       // voxel size across; 0: a third of the agent radius
    float cellHeight = 0.0f;     // voxel size up; 0: half the cell size
    int maxAgents = 128;         // first capacity of the crowd; it grows when full
};

struct NavMeshPath {
    enum class Status { Complete, Partial, Invalid };
    Status status = Status::Invalid;
    std::vector<glm::vec3> corners; // from the start to the (reachable) end
};

class NavMeshSurface final : public Component {
public:
    NavMeshSurface();
    explicit NavMeshSurface(const NavMeshBuildSettings& settings);
    ~NavMeshSurface() override;

    const NavMeshBuildSettings& settings() const noexcept { return _settings; }
    // Positive radius, height and cell sizes, climb and slope zero or more, at least one agent.
    void SetSettings(const NavMeshBuildSettings& settings);

    // A horizontal floor rectangle of the given size (x, z) around a local centre.
    void AddFloorRectangle(const glm::vec3& center, const glm::vec2& size);
    // Floor triangles: three indices into the vertices per triangle, either winding.
    void AddFloorTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);
    // A box that agents walk around: centre, full size and a turn about the vertical axis.
    void AddObstacleBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees = 0.0f);
    bool hasSources() const noexcept { return !_indices.empty(); }

    // Builds the mesh now. Surfaces without a floor, or whose floor leaves nothing walkable,
    // have no mesh afterwards (the latter logs a warning); a failure inside Recast or Detour
    // is an InvalidOperationException.
    void BuildNavMesh();
    bool hasNavMesh();
    int polygonCount();

    // The point of the mesh nearest to the position within maxDistance, if any.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& position, float maxDistance);
    // The straight path between two points of the mesh.
    NavMeshPath CalculatePath(const glm::vec3& from, const glm::vec3& to);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationModule;
    friend class NavMeshAgent;

    struct Obstacle {
        glm::vec3 center;
        glm::vec3 size;
        float yaw;
    };

    // Builds when the sources changed since the last build.
    void EnsureBuilt();
    // Adds an agent to the crowd at a point of the mesh; the crowd grows when full.
    int AddToCrowd(NavMeshAgent& agent, const glm::vec3& point);
    void RemoveFromCrowd(int index);
    // The agents in the crowd, in crowd order, into `out` (emptied first).
    void CollectBoundAgents(std::vector<Ref<NavMeshAgent>>& out) const;
    // Takes every agent out of the crowd.
    void UnbindAll(NavigationModule& nav);

    NavMeshBuildSettings _settings;
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    std::vector<Obstacle> _obstacles;
    std::unique_ptr<nav_detail::NavMeshData> _data;
    std::vector<Ref<NavMeshAgent>> _agents; // by crowd index
    bool _stale = true;
};

} // namespace engine
