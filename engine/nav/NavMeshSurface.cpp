/*
 * Turns a level's floor triangles and obstacle boxes into a navigation mesh with a crowd on it,
 * and answers position and path queries against that mesh. Adding sources or changing settings
 * only marks the surface stale; BuildNavMesh does the work, called at Awake or through EnsureBuilt
 * by the next query. It moves the sources to world space, has BuildMesh run the Recast and Detour
 * steps, then swaps the result into _data, unbinding the agents before the swap and placing them
 * again after it. The agent list runs parallel to the crowd's slots, so an agent's crowd index is
 * also its place in _agents.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "DetourNavMeshBuilder.h"
#include "Recast.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationModule.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using nav_detail::NavMeshData;

// Collects Recast's error messages for the exception text.
class BuildContext final : public rcContext {
public:
    // Logging has to be on for doLog to be called; the timers are not read here, so they stay off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Warnings and progress messages are dropped. Several errors are joined with "; " so that
        // one exception can carry them all.
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // The length is signed: a negative one cast straight to size_t would become a huge count,
        // so it is clamped to zero first.
        errors.append(message, static_cast<std::size_t>(std::max(0, length)));
    }
};

// Scope owner for a Recast object, so that a throw from any build step frees what earlier steps
// allocated. It may hold null after a failed allocation, which is why callers test p before they
// dereference. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* value) : p(value) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

// An obstacle box in world space, as rcMarkConvexPolyArea takes it: an outline seen from above
// plus a height range. The range comes from bottom and top, not from the y of the corners.
struct WorldObstacle {
    float corners[12]; // the footprint, four points (x, y, z)
    float bottom;
    float top;
};

// Throws in every case, so a failed check in BuildMesh needs no return after it. The stage
// completes a sentence: "building regions" gives "NavMeshSurface on 'Level': building regions
// failed", followed by Recast's own errors in brackets if there were any.
[[noreturn]] void Fail(const std::string& owner, const std::string& stage, const BuildContext& ctx) {
    std::string message = "NavMeshSurface on '" + owner + "': " + stage + " failed";
    if (!ctx.errors.empty()) message += " (" + ctx.errors + ")";
    throw InvalidOperationException(message);
}

float EffectiveCellSize(const NavMeshBuildSettings& s) { return s.cellSize > 0.0f ? s.cellSize : s.agentRadius / 3.0f; }
float EffectiveCellHeight(const NavMeshBuildSettings& s) {
    return s.cellHeight > 0.0f ? s.cellHeight : EffectiveCellSize(s) / 2.0f;
}

// Gives the data a fresh, empty crowd on its mesh. The previous crowd is destroyed by the reset,
// so its agents must have been unbound before. Called after each build and again when AddToCrowd
// needs more room.
void InitCrowd(NavMeshData& data, int capacity, float maxAgentRadius) {
    data.crowd.reset(dtAllocCrowd());
    if (!data.crowd || !data.crowd->init(capacity, maxAgentRadius, data.mesh.get()))
        throw InvalidOperationException("Could not create a navigation crowd of " + std::to_string(capacity));
    // Recorded only once init has succeeded; AddToCrowd doubles this number when the crowd is
    // full.
    data.crowdCapacity = capacity;
    // Avoidance qualities, from the cheapest to the smoothest.
    dtObstacleAvoidanceParams params;
    // Starts from the crowd's default set, so that the weights and other fields not assigned below
    // keep valid values.
    std::memcpy(&params, data.crowd->getObstacleAvoidanceParams(0), sizeof(params));
    const unsigned char divs[4] = {5, 5, 7, 7};
    const unsigned char rings[4] = {2, 2, 2, 3};
    const unsigned char depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = divs[i];
        params.adaptiveRings = rings[i];
        params.adaptiveDepth = depth[i];
        data.crowd->setObstacleAvoidanceParams(i, &params);
    }
}

// Runs Recast over the floor triangles (world space) with the obstacles cut out, then makes
// the Detour mesh. Returns nothing when no walkable polygon results.
std::unique_ptr<NavMeshData> BuildMesh(const std::vector<float>& verts, const std::vector<int>& tris,
                                       const std::vector<WorldObstacle>& obstacles, const NavMeshBuildSettings& s,
                                       const std::string& owner) {
    // Declared first so that it outlives all the Recast objects and still holds their errors when
    // Fail builds its message.
    BuildContext ctx;
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);

    // Lengths in metres become whole cells here, rounded so that the agent is never treated as
    // smaller or more able than declared. With cells of 0.25 by 0.125, a height of 2.0 gives 16
    // cells, a climb of 0.4 gives 3.2 and so 3 cells, and a radius of 0.6 gives 2.4 and so 3
    // cells.
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = EffectiveCellSize(s);
    cfg.ch = EffectiveCellHeight(s);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Long borders are split about every 12 metres, whatever the cell size: 48 cells at 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, not metres: islands under 64 cells are dropped, and
    // regions under 400 are merged into a neighbour where possible. Smaller cells therefore keep
    // smaller islands.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // A flat floor has bounds of no height, so room for an agent and one cell is added above the
    // highest point.
    cfg.bmax[1] += s.agentHeight + cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to the nearest cell, so a floor narrower than half a cell has no
    // columns and counts as nothing walkable.
    if (cfg.width <= 0 || cfg.height <= 0) return nullptr;
    // Limits memory and build time. The product is taken in 64 bits because two large ints could
    // overflow. With cells of 0.25, a square floor of 1024 metres a side is exactly at the limit.
    if (static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL)
        throw ArgumentException("The floor of the NavMeshSurface on '" + owner + "' is too large for its cell size");

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        Fail(owner, "creating the heightfield", ctx);
    // Every triangle starts as area 0, not walkable; the next call marks only those that face up
    // and are no steeper than the slope limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        Fail(owner, "rasterising the floor", ctx);
    // The filters work on the solid spans and must run before compaction, which keeps only the
    // open space above them. In order, they let agents step over low bumps, remove spans beside a
    // drop higher than the climb, and remove spans without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        Fail(owner, "compacting the heightfield", ctx);
    // An obstacle blocks every span whose standing room it reaches into. Walkable spans lie
    // one cell above the surface they stand on, hence the cell added on top.
    for (const WorldObstacle& o : obstacles)
        rcMarkConvexPolyArea(&ctx, o.corners, 4, o.bottom - s.agentHeight, o.top + cfg.ch, RC_NULL_AREA, *chf);
    // Erosion comes after the obstacles are marked, so the agent radius is kept free around the
    // boxes as well as along the floor's edges. The regions are then grown from the distance
    // field, which has to be built first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) Fail(owner, "eroding by the agent radius", ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) Fail(owner, "building the distance field", ctx);
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) Fail(owner, "building regions", ctx);

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        Fail(owner, "tracing contours", ctx);
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        Fail(owner, "building polygons", ctx);
    // Happens when the slope limit, the obstacles or the erosion leave nothing over; BuildNavMesh
    // turns the null into a warning, not an error.
    if (pmesh->npolys == 0) return nullptr;
    // Polygons refer to their vertices by 16-bit indices, with 0xffff reserved to mean none.
    if (pmesh->nverts >= 0xffff) throw ArgumentException("The NavMeshSurface on '" + owner + "' has too many vertices");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        Fail(owner, "building the detail mesh", ctx);
    // Detour's query filter passes only polygons that share a flag bit with it, so a polygon left
    // at flag 0 could never be found or crossed.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // Walkable spans sit one cell above the floor: the mesh is moved down by that cell so
    // that agents stand on the declared floor.
    std::vector<float> detailVerts(dmesh->verts, dmesh->verts + 3 * dmesh->nverts);
    // Index 3 * i + 1 is the y of vertex i. Detail vertices hold absolute heights and are moved
    // one by one; polygon vertices are counted in cells from bmin, so lowering the bounds further
    // down moves them by the same amount.
    for (int i = 0; i < dmesh->nverts; ++i) detailVerts[static_cast<std::size_t>(3 * i + 1)] -= cfg.ch;

    dtNavMeshCreateParams params;
    // Zeroing also leaves the off-mesh connection count and the tile coordinates at 0: one tile
    // without links.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = detailVerts.data();
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres again, unlike their namesakes in the Recast configuration, which
    // are in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) Fail(owner, "creating the Detour mesh data", ctx);

    auto data = std::make_unique<NavMeshData>();
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh) {
        // Until init succeeds the buffer belongs to this function. Afterwards DT_TILE_FREE_DATA
        // makes the mesh its owner, and freeing it here too would be a double free.
        dtFree(navData);
        Fail(owner, "allocating the Detour mesh", ctx);
    }
    if (dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        Fail(owner, "initialising the Detour mesh", ctx);
    }
    data->query.reset(dtAllocNavMeshQuery());
    // 2048 is the number of search nodes. A search that runs out of them gives the best path found
    // so far rather than failing.
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 2048)))
        Fail(owner, "initialising the mesh query", ctx);
    data->polygonCount = pmesh->npolys;
    return data;
}

// Written as a negated comparison because NaN compares false with everything: !(value > 0) refuses
// it, where value <= 0 would let it through. Infinity needs the second test.
void CheckPositive(float value, const char* what) {
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("settings", std::string(what) + " must be positive.");
}

} // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::NavMeshSurface(const NavMeshBuildSettings& settings) { SetSettings(settings); }

NavMeshSurface::~NavMeshSurface() = default;

// All checks come before the assignment, so a refused call leaves the old settings and mesh in
// use. The mesh is not rebuilt here, only marked for the next time it is needed.
void NavMeshSurface::SetSettings(const NavMeshBuildSettings& settings) {
    CheckPositive(settings.agentRadius, "Agent radius");
    CheckPositive(settings.agentHeight, "Agent height");
    if (!(settings.agentMaxClimb >= 0.0f)) throw ArgumentOutOfRangeException("settings", "Climb must be zero or more.");
    if (!(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope < 90.0f))
        throw ArgumentOutOfRangeException("settings", "Slope must be within [0, 90).");
    if (!(settings.cellSize >= 0.0f) || !(settings.cellHeight >= 0.0f))
        throw ArgumentOutOfRangeException("settings", "Cell sizes must be zero or positive.");
    if (settings.maxAgents < 1) throw ArgumentOutOfRangeException("settings", "At least one agent.");
    _settings = settings;
    _stale = true;
}

void NavMeshSurface::AddFloorRectangle(const glm::vec3& center, const glm::vec2& size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) throw ArgumentOutOfRangeException("size", "Floor size must be positive.");
    const float hx = size.x / 2.0f;
    const float hz = size.y / 2.0f;
    // The size's y runs along z. A size of (4, 2) around the origin gives corners at x -2 and 2
    // and z -1 and 1, listed so that both triangles, which share the diagonal from corner 0 to
    // corner 2, face up.
    AddFloorTriangles({center + glm::vec3(-hx, 0, -hz), center + glm::vec3(-hx, 0, hz), center + glm::vec3(hx, 0, hz),
                       center + glm::vec3(hx, 0, -hz)},
                      {0, 1, 2, 0, 2, 3});
}

void NavMeshSurface::AddFloorTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) throw ArgumentException("Floor indices come in threes", "indices");
    // Every index is checked before anything is appended, so a throw leaves the floor as it was.
    for (int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw ArgumentOutOfRangeException("indices", "Floor index out of range.");
    // The caller's indices count from its own vertices, so they are shifted past those already
    // stored: with 4 present, index 2 becomes 6.
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (int index : indices) _indices.push_back(base + index);
    _stale = true;
}

void NavMeshSurface::AddObstacleBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees) {
    if (!std::isfinite(yawDegrees)) throw ArgumentOutOfRangeException("yawDegrees");
    // A negative size counts as its magnitude. Obstacles alone are not sources: hasSources looks
    // only at the floor.
    _obstacles.push_back({center, glm::abs(size), yawDegrees});
    _stale = true;
}

void NavMeshSurface::Awake() {
    // A surface still without a floor stays stale, so floor added later is built at the first
    // query.
    if (hasSources()) BuildNavMesh();
}

void NavMeshSurface::OnEnable() { Engine::Current().GetModule<NavigationModule>().AddSurface(*this); }

void NavMeshSurface::OnDisable() {
    // Unlike enabling, disabling must also work when no navigation module can be found, so the
    // lookup may give null.
    if (NavigationModule* nav = Engine::FindCurrentModule<NavigationModule>()) nav->RemoveSurface(*this);
}

void NavMeshSurface::EnsureBuilt() {
    if (_stale) BuildNavMesh();
}

bool NavMeshSurface::hasNavMesh() {
    // Even this plain question can run a whole build and can therefore throw what BuildNavMesh
    // throws.
    EnsureBuilt();
    return _data != nullptr;
}

int NavMeshSurface::polygonCount() {
    EnsureBuilt();
    return _data ? _data->polygonCount : 0;
}

void NavMeshSurface::CollectBoundAgents(std::vector<Ref<NavMeshAgent>>& out) const {
    out.clear();
    // Freed crowd slots leave empty entries between the used ones; these are skipped, so positions
    // in the result are not crowd indices.
    for (const auto& ref : _agents)
        if (ref) out.push_back(ref);
}

void NavMeshSurface::UnbindAll(NavigationModule& nav) {
    // Unbinding an agent only empties its entry, so the list is walked in place (no copy).
    for (std::size_t i = 0; i < _agents.size(); ++i)
        if (NavMeshAgent* agent = _agents[i].Get()) nav.Unbind(*agent);
    // The entries are dropped only after the walk; the next crowd hands out its indices afresh.
    _agents.clear();
}

void NavMeshSurface::BuildNavMesh() {
    // Cleared before the work: a build that throws is not repeated by each later query, but only
    // after a source or setting changes or on a direct call.
    _stale = false;
    // World-space sources. Triangles facing down are turned over: a floor is a floor.
    const Transform& t = transform();
    std::vector<float> verts;
    verts.reserve(_vertices.size() * 3);
    for (const glm::vec3& v : _vertices) {
        const glm::vec3 w = t.TransformPoint(v);
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // A copy, because the turning below must not change the stored local indices.
    std::vector<int> tris = _indices;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto at = [&](int k) {
            const std::size_t j = static_cast<std::size_t>(tris[i + static_cast<std::size_t>(k)]) * 3;
            return glm::vec3(verts[j], verts[j + 1], verts[j + 2]);
        };
        // Swapping two corners reverses the winding. For (0,0,0), (1,0,0), (0,0,1) the cross
        // product's y is -1, so the last two are exchanged. Left alone, the triangle would not be
        // marked walkable.
        if (glm::cross(at(1) - at(0), at(2) - at(0)).y < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
    std::vector<WorldObstacle> obstacles;
    for (const Obstacle& o : _obstacles) {
        const float c = std::cos(glm::radians(o.yaw));
        const float sn = std::sin(glm::radians(o.yaw));
        const glm::vec3 h = o.size / 2.0f;
        WorldObstacle w{};
        w.bottom = std::numeric_limits<float>::max();
        w.top = std::numeric_limits<float>::lowest();
        // The four sign pairs go round the footprint in order, because Recast needs an outline and
        // not a crossed shape.
        const float xs[4] = {-h.x, -h.x, h.x, h.x};
        const float zs[4] = {-h.z, h.z, h.z, -h.z};
        for (int k = 0; k < 4; ++k) {
            // The yaw turns +Z toward +X, like the engine's rotations about Y.
            const glm::vec3 offset(xs[k] * c + zs[k] * sn, 0.0f, -xs[k] * sn + zs[k] * c);
            const glm::vec3 low = t.TransformPoint(o.center + offset - glm::vec3(0, h.y, 0));
            const glm::vec3 high = t.TransformPoint(o.center + offset + glm::vec3(0, h.y, 0));
            w.corners[3 * k] = low.x;
            w.corners[3 * k + 1] = low.y;
            w.corners[3 * k + 2] = low.z;
            // The range covers all eight corners, since the object's transform may scale or mirror
            // the box.
            w.bottom = std::min({w.bottom, low.y, high.y});
            w.top = std::max({w.top, low.y, high.y});
        }
        obstacles.push_back(w);
    }

    std::unique_ptr<NavMeshData> data;
    if (!tris.empty()) {
        // Built into a local first: if this throws, the old mesh, its crowd and its agents are
        // untouched.
        data = BuildMesh(verts, tris, obstacles, _settings, gameObject().name());
        if (!data) Debug::LogWarning("NavMeshSurface on '" + gameObject().name() + "': nothing is walkable");
    }

    // The agents standing on the old mesh are placed again on the new one.
    NavigationModule* nav = Engine::Current().FindModule<NavigationModule>();
    if (nav)
        UnbindAll(*nav);
    else
        _agents.clear();
    // Only after the unbinding, because RemoveFromCrowd works on the crowd inside the old data.
    _data = std::move(data);
    // The capacity starts again from the settings, even if the previous crowd had grown. The crowd
    // must exist before agents are bound, as AddToCrowd uses it unchecked.
    if (_data) InitCrowd(*_data, _settings.maxAgents, _settings.agentRadius);
    // A surface that is not enabled keeps its new mesh for queries but takes no agents.
    if (nav && isActiveAndEnabled()) nav->BindWaitingAgents();
}

// Needs a built mesh: _data is used without a test. The returned index is the agent's slot, valid
// until the crowd is replaced.
int NavMeshSurface::AddToCrowd(NavMeshAgent& agent, const glm::vec3& point) {
    dtCrowdAgentParams params;
    agent.FillParams(params);
    const float pos[3] = {point.x, point.y, point.z};
    int index = _data->crowd->addAgent(pos, &params);
    if (index < 0) {
        // Full: a crowd twice as large, with the agents placed again where they stand.
        NavigationModule& nav = Engine::Current().GetModule<NavigationModule>();
        std::vector<Ref<NavMeshAgent>> bound;
        // Copied out first, because UnbindAll empties _agents. A crowd cannot grow in place, so a
        // new one takes over, for example 256 slots after 128, and the agents may receive other
        // indices.
        CollectBoundAgents(bound);
        UnbindAll(nav);
        InitCrowd(*_data, _data->crowdCapacity * 2, _settings.agentRadius);
        for (const auto& other : bound)
            if (NavMeshAgent* a = other.Get()) nav.TryBind(*a);
        index = _data->crowd->addAgent(pos, &params);
        if (index < 0) throw InvalidOperationException("The navigation crowd could not take another agent");
    }
    // The crowd reuses free slots, so the index may point at an emptied entry inside the list as
    // well as past its end.
    if (static_cast<std::size_t>(index) >= _agents.size()) _agents.resize(static_cast<std::size_t>(index) + 1);
    _agents[static_cast<std::size_t>(index)] = Ref<NavMeshAgent>(agent);
    return index;
}

void NavMeshSurface::RemoveFromCrowd(int index) {
    // An index out of range, such as -1, is ignored. The entry is emptied and not erased, since
    // erasing would shift the agents behind it away from their crowd indices.
    if (index < 0 || static_cast<std::size_t>(index) >= _agents.size()) return;
    if (_data && _data->crowd) _data->crowd->removeAgent(index);
    _agents[static_cast<std::size_t>(index)].Reset();
}

std::optional<glm::vec3> NavMeshSurface::SamplePosition(const glm::vec3& position, float maxDistance) {
    EnsureBuilt();
    // The negated test also turns away a NaN distance.
    if (!_data || !(maxDistance >= 0.0f)) return std::nullopt;
    const float pos[3] = {position.x, position.y, position.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(_data->query->findNearestPoly(pos, extents, &_data->filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    const glm::vec3 point = nav_detail::ToVec(nearest);
    // The search covers a box, whose corners lie further away than the distance asked for. With a
    // maximum of 1, a point off by 0.9 in both x and z is inside the box but about 1.27 away, so
    // it is refused.
    if (glm::distance(point, position) > maxDistance) return std::nullopt;
    return point;
}

NavMeshPath NavMeshSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    EnsureBuilt();
    NavMeshPath path;
    // The path starts as Invalid without corners, so each early return reports exactly that.
    if (!_data) return path;
    const dtNavMeshQuery& q = *_data->query;
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPoint[3];
    float endPoint[3];
    q.findNearestPoly(start, nav_detail::kPlacementExtents, &_data->filter, &startRef, startPoint);
    q.findNearestPoly(end, nav_detail::kDestinationExtents, &_data->filter, &endRef, endPoint);
    // A reference stays 0 when no polygon lies within the extents around that point.
    if (startRef == 0 || endRef == 0) return path;
    dtPolyRef polys[nav_detail::kMaxPathPolygons];
    int polyCount = 0;
    const dtStatus status = q.findPath(startRef, endRef, startPoint, endPoint, &_data->filter, polys, &polyCount,
                                       nav_detail::kMaxPathPolygons);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    float endOfPath[3];
    rcVcopy(endOfPath, endPoint);
    // When the destination cannot be reached, or the route has more polygons than the buffer
    // holds, the last polygon is not the destination's. The path then ends at the point of that
    // polygon nearest to the destination and is reported as Partial.
    if (polys[polyCount - 1] != endRef) q.closestPointOnPoly(polys[polyCount - 1], endPoint, endOfPath, nullptr);
    float straight[3 * nav_detail::kMaxPathPolygons];
    int cornerCount = 0;
    q.findStraightPath(startPoint, endOfPath, polys, polyCount, straight, nullptr, nullptr, &cornerCount,
                       nav_detail::kMaxPathPolygons);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(nav_detail::ToVec(straight + 3 * i));
    path.status = polys[polyCount - 1] == endRef ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
    return path;
}

} // namespace engine
