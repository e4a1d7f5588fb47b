#pragma once
// The Detour objects of one navigation surface: the mesh, a query object and the crowd
// that moves the surface's agents. Only the navigation sources include this header.

#include <memory>

#include <glm/glm.hpp>

#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

namespace engine::nav_detail {

struct FreeNavMesh {
    void operator()(dtNavMesh* p) const noexcept { dtFreeNavMesh(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const noexcept { dtFreeNavMeshQuery(p); }
};
struct FreeCrowd {
    void operator()(dtCrowd* p) const noexcept { dtFreeCrowd(p); }
};

struct NavMeshData {
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    int crowdCapacity = 0;
    int polygonCount = 0;
};

// Search box half sizes: around an agent's position when it is placed on a mesh, and
// around a requested destination.
inline constexpr float kPlacementExtents[3] = {1.0f, 2.0f, 1.0f};
inline constexpr float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};

// Maximum polygons of a planned path and corners of a straight path.
inline constexpr int kMaxPathPolygons = 256;

inline glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace engine::nav_detail
