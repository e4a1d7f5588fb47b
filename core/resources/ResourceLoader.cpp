#include "core/resources/ResourceLoader.h"

#include "engine/loop/Engine.h"

namespace General {
bool ReleaseViewInstance(engine::GameObject& instance) { return Tools::ResourceLoader::ReleaseInstance(instance); }
} // namespace General

namespace Tools {

engine::task::Task<> ResourceLoader::Init() {
    engine::GameObject& holder = engine::Engine::Current().world().CreateGameObject("[ParentlessPool]");
    _parentlessPool = &holder.transform();
    auto request = engine::ResourceCatalogue::Current().InitializeAsync();
    co_await Await(request);
    request->Result();
}

engine::task::Task<> ResourceLoader::Await(std::shared_ptr<engine::ResourceOperation> request) {
    if (request->isDone()) co_return;
    // The predicate is bound to a name first: a lambda written inside a co_await expression
    // is destroyed twice by this compiler (see ARCHITECTURE.md).
    std::function<bool()> done = [request] { return request->isDone(); };
    co_await engine::task::WaitUntil(done);
}

engine::task::Task<std::optional<engine::ResourceLocation>> ResourceLoader::Locate(std::string key) {
    auto request = engine::ResourceCatalogue::Current().LoadResourceLocationsAsync({std::move(key)});
    co_await Await(request);
    const std::vector<engine::ResourceLocation>& locations = request->Result();
    if (locations.empty()) co_return std::nullopt;
    co_return locations.front();
}

engine::task::Task<engine::Ref<engine::GameObject>> ResourceLoader::Instantiate(std::string key,
                                                                                engine::Ref<engine::Transform> parent) {
    auto location = co_await Locate(key);
    if (!location) co_return engine::Ref<engine::GameObject>();
    // The catalogue chooses the parent when the instance is made: a parent that died while
    // the request was in flight gives way to the root holder.
    auto request = engine::ResourceCatalogue::Current().InstantiateAsync(*location, parent, _parentlessPool);
    co_await Await(request);
    co_return request->Result();
}

bool ResourceLoader::ReleaseInstance(engine::GameObject& instance) {
    return engine::ResourceCatalogue::Current().ReleaseInstance(instance);
}

} // namespace Tools
