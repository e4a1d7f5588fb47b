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
}

void NavigationModule::AddSurface(NavMeshSurface& surface) {
    if (std::none_of(_surfaces.begin(), _surfaces.end(), [&](const auto& r) { return r.Get() == &surface; }))
        _surfaces.emplace_back(surface);
    BindWaitingAgents();
}

void NavigationModule::RemoveSurface(NavMeshSurface& surface) {
    std::erase_if(_surfaces, [&](const Ref<NavMeshSurface>& r) { return !r || r.Get() == &surface; });
    for (const auto& agent : surface.BoundAgents())
        if (NavMeshAgent* a = agent.Get()) Unbind(*a);
    surface._agents.clear();
}

void NavigationModule::AddAgent(NavMeshAgent& agent) {
    if (std::none_of(_agents.begin(), _agents.end(), [&](const auto& r) { return r.Get() == &agent; }))
        _agents.emplace_back(agent);
    TryBind(agent);
}

void NavigationModule::RemoveAgent(NavMeshAgent& agent) {
    Unbind(agent);
    std::erase_if(_agents, [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == &agent; });
}

std::optional<NavigationModule::Placement> NavigationModule::FindPlacement(const glm::vec3& position) {
    std::optional<Placement> best;
    float bestDistance = 0.0f;
    const float pos[3] = {position.x, position.y, position.z};
    const std::vector<Ref<NavMeshSurface>> surfaces = _surfaces;
    for (const auto& ref : surfaces) {
        NavMeshSurface* surface = ref.Get();
        if (surface == nullptr || !surface->isActiveAndEnabled()) continue;
        surface->EnsureBuilt();
        if (!surface->_data) continue;
        const nav_detail::NavMeshData& data = *surface->_data;
        dtPolyRef polyRef = 0;
        float nearest[3];
        if (dtStatusFailed(data.query->findNearestPoly(pos, nav_detail::kPlacementExtents, &data.filter, &polyRef, nearest)) ||
            polyRef == 0)
            continue;
        const glm::vec3 point = nav_detail::ToVec(nearest);
        const float distance = glm::distance(point, position);
        if (!best || distance < bestDistance) {
            best = Placement{surface, point};
            bestDistance = distance;
        }
    }
    return best;
}

void NavigationModule::Bind(NavMeshAgent& agent, const Placement& placement) {
    NavMeshSurface& surface = *placement.surface;
    agent._crowdIndex = surface.AddToCrowd(agent, placement.point);
    agent._surface = Ref<NavMeshSurface>(surface);
    agent.transform().SetPosition(placement.point);
    agent._lastPosition = agent.transform().position();
    if (agent._hasDestination) agent.RequestMove();
}

bool NavigationModule::TryBind(NavMeshAgent& agent) {
    if (agent.isOnNavMesh() || !agent.isActiveAndEnabled()) return agent.isOnNavMesh();
    const auto placement = FindPlacement(agent.transform().position());
    if (!placement) return false;
    Bind(agent, *placement);
    return true;
}

void NavigationModule::Unbind(NavMeshAgent& agent) {
    if (NavMeshSurface* surface = agent._surface.Get()) surface->RemoveFromCrowd(agent._crowdIndex);
    agent._surface.Reset();
    agent._crowdIndex = -1;
}

void NavigationModule::BindWaitingAgents() {
    const std::vector<Ref<NavMeshAgent>> agents = _agents;
    for (const auto& ref : agents)
        if (NavMeshAgent* agent = ref.Get(); agent && !agent->isOnNavMesh()) TryBind(*agent);
}

void NavigationModule::OnNavigation() {
    const float dt = Time::deltaTime();
    // Agents off every mesh try again once something moved them.
    _agentsStep.assign(_agents.begin(), _agents.end());
    for (const auto& ref : _agentsStep) {
        NavMeshAgent* agent = ref.Get();
        if (agent == nullptr || agent->isOnNavMesh()) continue;
        const glm::vec3 position = agent->transform().position();
        if (position == agent->_lastPosition) continue;
        agent->_lastPosition = position;
        TryBind(*agent);
    }
    _surfacesStep.assign(_surfaces.begin(), _surfaces.end());
    for (const auto& ref : _surfacesStep) {
        NavMeshSurface* surface = ref.Get();
        if (surface == nullptr || !surface->isActiveAndEnabled()) continue;
        surface->EnsureBuilt();
        if (!surface->_data || !(dt > 0.0f)) continue;
        surface->CollectBoundAgents(_boundStep);
        for (const auto& agent : _boundStep)
            if (agent) agent->BeforeCrowdUpdate();
        if (!ref) continue;
        surface->_data->crowd->update(dt, nullptr);
        surface->CollectBoundAgents(_boundStep);
        for (const auto& agent : _boundStep)
            if (agent) agent->AfterCrowdUpdate(dt);
    }
    _agentsStep.clear();
    _surfacesStep.clear();
    _boundStep.clear();
}

} // namespace engine
