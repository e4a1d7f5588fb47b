#pragma once
// NavigationModule: keeps the enabled navigation surfaces and agents, places agents on
// surfaces and runs each surface's crowd at the navigation stage (stage 6). Surfaces are
// updated in the order they were enabled; each surface's agents in crowd order.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavigationModule final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::Navigation, 0}};

    explicit NavigationModule(Engine& engine);
    ~NavigationModule() override;

    void OnNavigation() override;
    void OnShutdown() override;

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    struct Placement {
        NavMeshSurface* surface;
        glm::vec3 point;
    };

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // The nearest point of an enabled surface's mesh around the position.
    std::optional<Placement> FindPlacement(const glm::vec3& position);
    // Puts the agent into the crowd of the placement's surface.
    void Bind(NavMeshAgent& agent, const Placement& placement);
    bool TryBind(NavMeshAgent& agent);
    // Takes the agent out of its crowd; its destination is kept.
    void Unbind(NavMeshAgent& agent);
    // Places every enabled agent that stands on no mesh, where possible.
    void BindWaitingAgents();

    std::vector<Ref<NavMeshSurface>> _surfaces;
    std::vector<Ref<NavMeshAgent>> _agents;
    std::vector<Ref<NavMeshAgent>> _bound; // a surface's agents at the navigation stage, reused
};

} // namespace engine
