/*
 * Places agents on the meshes of enabled surfaces and steps each surface's crowd during the
 * navigation stage. FindPlacement picks a mesh point, Bind records the surface and crowd index in
 * the agent, and Unbind clears both. An agent that finds no mesh stays listed and is tried again
 * when a surface is added or its own position changes. The stage first retries such agents, then
 * brings each surface's mesh up to date before stepping its crowd.
 */
#include "engine/nav/NavigationModule.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"

namespace engine {

NavigationModule::NavigationModule(Engine& engine) : EngineModule(engine) {}

NavigationModule::~NavigationModule() = default;

void NavigationModule::OnShutdown() {
    _surfaces.clear();
    _agents.clear();
    _bound.clear();
}

void NavigationModule::AddSurface(NavMeshSurface& surface) {
    AddOnce(_surfaces, surface);
    BindWaitingAgents();
}

// The surface leaves the list before its agents are released, so a later search for a placement
// cannot pick it again.
void NavigationModule::RemoveSurface(NavMeshSurface& surface) {
    RemoveAndPrune(_surfaces, surface);
    surface.UnbindAll(*this);
}

void NavigationModule::AddAgent(NavMeshAgent& agent) {
    AddOnce(_agents, agent);
    TryBind(agent);
}

void NavigationModule::RemoveAgent(NavMeshAgent& agent) {
    Unbind(agent);
    RemoveAndPrune(_agents, agent);
}

std::optional<NavigationModule::Placement> NavigationModule::FindPlacement(const glm::vec3& position) {
    std::optional<Placement> best;
    float bestDistance = 0.0f;
    const float pos[3] = {position.x, position.y, position.z};
    // Index loop: building a stale mesh places waiting agents (which comes back here) but
    // enables or disables no surface.
    for (std::size_t i = 0; i < _surfaces.size(); ++i) {
        NavMeshSurface* surface = _surfaces[i].Get();
        if (surface == nullptr || !surface->isActiveAndEnabled()) continue;
        surface->EnsureBuilt();
        if (!surface->_data) continue;
        const nav_detail::NavMeshData& data = *surface->_data;
        dtPolyRef polyRef = 0;
        float nearest[3];
        // Detour also reports success when no polygon lies within the extents and then leaves the
        // reference at 0, so both results are tested.
        if (dtStatusFailed(
                data.query->findNearestPoly(pos, nav_detail::kPlacementExtents, &data.filter, &polyRef, nearest)) ||
            polyRef == 0)
            continue;
        const glm::vec3 point = nav_detail::ToVec(nearest);
        const float distance = glm::distance(point, position);
        // The strict comparison keeps the earlier surface on a tie: with distances 0.4, 0.4 and
        // 0.3, the second is passed over and the third wins.
        if (!best || distance < bestDistance) {
            best = Placement{surface, point};
            bestDistance = distance;
        }
    }
    return best;
}

// Moves the agent's transform onto the mesh point. The crowd index and surface are stored before
// RequestMove, which asks again for a destination kept from an earlier binding.
void NavigationModule::Bind(NavMeshAgent& agent, const Placement& placement) {
    NavMeshSurface& surface = *placement.surface;
    agent._crowdIndex = surface.AddToCrowd(agent, placement.point);
    agent._surface = Ref<NavMeshSurface>(surface);
    agent.transform().SetPosition(placement.point);
    agent._lastPosition = agent.transform().position();
    if (agent._hasDestination) agent.RequestMove();
}

bool NavigationModule::TryBind(NavMeshAgent& agent) {
    // An agent already on a mesh returns true without a search; a disabled one returns false.
    if (agent.isOnNavMesh() || !agent.isActiveAndEnabled()) return agent.isOnNavMesh();
    const auto placement = FindPlacement(agent.transform().position());
    if (!placement) return false;
    Bind(agent, *placement);
    return true;
}

void NavigationModule::Unbind(NavMeshAgent& agent) {
    // The surface may already be gone, in which case only the agent's own fields are reset.
    if (NavMeshSurface* surface = agent._surface.Get()) surface->RemoveFromCrowd(agent._crowdIndex);
    agent._surface.Reset();
    agent._crowdIndex = -1;
}

void NavigationModule::BindWaitingAgents() {
    for (std::size_t i = 0; i < _agents.size(); ++i)
        if (NavMeshAgent* agent = _agents[i].Get(); agent && !agent->isOnNavMesh()) TryBind(*agent);
}

void NavigationModule::OnNavigation() {
    const float dt = Time::deltaTime();
    // Agents off every mesh try again once something moved them. Placing agents enables or
    // disables none, so the lists keep still while this stage walks them.
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent* agent = _agents[i].Get();
        if (agent == nullptr || agent->isOnNavMesh()) continue;
        const glm::vec3 position = agent->transform().position();
        if (position == agent->_lastPosition) continue;
        // Stored before the attempt, so an agent that fails and then stands still costs no further
        // search in later frames.
        agent->_lastPosition = position;
        TryBind(*agent);
    }
    for (std::size_t i = 0; i < _surfaces.size(); ++i) {
        NavMeshSurface* surface = _surfaces[i].Get();
        if (surface == nullptr || !surface->isActiveAndEnabled()) continue;
        surface->EnsureBuilt();
        // With a zero time step the mesh is still brought up to date, but the crowd does not move.
        if (!surface->_data || !(dt > 0.0f)) continue;
        // The agents bound before any of them is placed again (which may move them about
        // the crowd or onto another surface).
        surface->CollectBoundAgents(_bound);
        for (const auto& agent : _bound)
            if (agent) agent->BeforeCrowdUpdate();
        // The calls above may have ended the surface; its Ref is then empty and the raw pointer
        // must not be used.
        if (!_surfaces[i]) continue;
        surface->_data->crowd->update(dt, nullptr);
        // Walks the surface's current list and not the copy, since agents may have changed place
        // in the crowd before the update.
        for (const auto& agent : surface->_agents)
            if (agent) agent->AfterCrowdUpdate(dt);
    }
    _bound.clear();
}

} // namespace engine
