#pragma once
// ResourceLoader: the game's only door to the resources by key. It loads configuration
// assets by key, instantiates templates by key under a parent (or under its own root holder
// "[ParentlessPool]"), creates a view together with its presenter, and releases instances.
// A key that names no resource gives nothing, without an error and without a log line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/tools/ObjectArgs.h"
#include "engine/base/Errors.h"
#include "engine/base/Ref.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "engine/task/Tasks.h"

namespace Tools {

class ResourceLoader {
public:
    ResourceLoader() = delete;

    // Creates the root holder "[ParentlessPool]" and initialises the resource system.
    static engine::task::Task<> Init();

    // The asset of the key as T, or nullptr when the key has no location.
    template <class T>
    static engine::task::Task<std::shared_ptr<T>> GetResource(std::string key) {
        auto location = co_await Locate(key);
        if (!location) co_return nullptr;
        auto request = engine::ResourceCatalogue::Current().LoadAssetAsync<T>(*location);
        co_await Await(request);
        co_return request->Result();
    }

    // A new instance of the key's template under `parent` (the root holder when the parent
    // is missing or destroyed), or an empty Ref when the key has no location.
    static engine::task::Task<engine::Ref<engine::GameObject>> Instantiate(std::string key,
                                                                           engine::Ref<engine::Transform> parent);

    // The component T of a new instance, or an empty Ref when the key has no location or the
    // instance has no T (the instance then stays in the scene).
    template <class T>
    static engine::task::Task<engine::Ref<T>> Instantiate(std::string key, engine::Ref<engine::Transform> parent) {
        engine::Ref<engine::GameObject> instance = co_await Instantiate(std::move(key), std::move(parent));
        if (!instance) co_return engine::Ref<T>();
        co_return engine::Ref<T>(instance->GetComponent<T>());
    }

    // The key of the view type T: its PrefabInfo location, followed directly by the suffix
    // when one is given (nullopt or empty: no suffix). A type without PrefabInfo is a
    // missing-object error.
    template <class T>
    static std::string GetLocation(std::optional<std::string_view> locationSuffix) {
        if constexpr (HasPrefabInfo<T>) {
            std::string location(T::Prefab.Location());
            if (locationSuffix && !locationSuffix->empty()) location += *locationSuffix;
            return location;
        } else {
            throw engine::MissingReferenceException("The type " + engine::FullTypeName<T>() +
                                                    " does not declare the resource key of its template");
        }
    }

    // Instantiates the template of the view type TV and creates its presenter with the
    // extra arguments; nothing when the key or the view is missing; an invalid-cast error
    // when the view creates a presenter that is not a TP.
    template <class TP, class TV>
    static engine::task::Task<std::shared_ptr<TP>> Instantiate(engine::Ref<engine::Transform> parent,
                                                               std::optional<std::string_view> locationSuffix,
                                                               ObjectArgs args = {}) {
        const std::string key = GetLocation<TV>(locationSuffix);
        engine::Ref<TV> view = co_await Instantiate<TV>(key, std::move(parent));
        if (!view) co_return nullptr;
        std::shared_ptr<Managers::Interfaces::IPresenter> presenter =
            static_cast<Managers::Interfaces::IView&>(*view).Instantiate(args);
        auto typed = std::dynamic_pointer_cast<TP>(presenter);
        if (!typed) throw engine::InvalidCastException();
        co_return typed;
    }

    // Hands an instance back to the resource system, which destroys it; false when the
    // resource system did not make it.
    static bool ReleaseInstance(engine::GameObject& instance);

    // The root holder, or nullptr before Init (and once it is gone).
    static engine::Transform* ParentlessPool() noexcept { return _parentlessPool.Get(); }

private:
    static engine::task::Task<std::optional<engine::ResourceLocation>> Locate(std::string key);
    // Ends when the request has completed (its result or error is then in the request).
    static engine::task::Task<> Await(std::shared_ptr<engine::ResourceOperation> request);

    static inline engine::Ref<engine::Transform> _parentlessPool;
};

} // namespace Tools
