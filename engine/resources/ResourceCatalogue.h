#pragma once
// ResourceCatalogue: resources by exact string key, one catalogue per engine.
//
// - Prefabs: C++ builder functions (registered by content/) that build an object tree with
//   its components and their fields. A builder runs inside a World::ActivationBatch, so the
//   components' Awake sees the finished tree; the new root is placed under the parent with
//   the local position and rotation the builder gave it.
// - Assets: JSON files below the asset root (content/assets by default), one per key,
//   parsed into a typed object by AssetTraits<T>::FromJson or by a parser given at
//   registration. Each load reads and parses the file again and hands the caller its own
//   object.
// - Built-in resources: the same kind of JSON asset, registered under a path and loaded
//   synchronously by that path.
//
// Asynchronous operations (ResourceRequest) complete at the end-of-frame stage (stage 10,
// after the deferred destroys): with the default of 1 frame, a request made during frame N
// (or between frames N and N+1) completes at the end of frame N+1. The frame count is
// settable, globally and per key; 0 completes the request inside the call. Requests due
// in the same frame complete in request order, so requests with different frame counts
// arrive out of request order.
//
// A key the catalogue does not know, or a load of another type than the key's, completes
// with nothing (an empty list, a null asset, an empty Ref) without an error or a log line.
// A registered asset whose file is missing or cannot be parsed is a content fault: the
// request fails with an IOException or a FormatException naming the key and the file,
// which Result() rethrows to the awaiting caller; the catalogue itself logs nothing.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"
#include "engine/resources/ResourceRequest.h"

namespace engine {

class GameObject;
class Transform;
class World;

using PrefabBuilder = std::function<GameObject&(World& world, Transform* parent)>;

// Specialise with `static T FromJson(const nlohmann::ordered_json&)` to register an asset
// type without an explicit parser.
template <class T>
struct AssetTraits;

template <class T>
using AssetParser = std::function<T(const nlohmann::ordered_json&)>;

// A loaded prefab: builds new copies on demand. Copies are not tracked by the catalogue,
// so ReleaseInstance answers false for them.
class Prefab {
public:
    Prefab(std::string key, PrefabBuilder builder) : _key(std::move(key)), _builder(std::move(builder)) {}
    const std::string& key() const noexcept { return _key; }
    GameObject& Instantiate(World& world, Transform* parent) const;
    GameObject& Instantiate(Transform* parent) const; // in the current engine's world

private:
    std::string _key;
    PrefabBuilder _builder;
};

enum class ResourceKind { Prefab, Asset };

struct ResourceLocation {
    std::string key;
    ResourceKind kind = ResourceKind::Asset;
    std::type_index type = typeid(void); // typeid(Prefab) for prefabs
    std::filesystem::path file;          // assets: relative to the asset root
    bool operator==(const ResourceLocation&) const = default;
};

class ResourceCatalogue final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::EndOfFrame, 0}};

    explicit ResourceCatalogue(Engine& engine);
    ~ResourceCatalogue() override;
    static ResourceCatalogue& Current();

    // ---- registration (an empty or already used key is an error) ----
    void RegisterPrefab(std::string key, PrefabBuilder builder);
    // `file` is relative to the asset root, without "..", and defaults to key + ".json".
    template <class T>
    void RegisterAsset(std::string key, std::filesystem::path file = {}) {
        RegisterAsset<T>(std::move(key), std::move(file), AssetParser<T>(&AssetTraits<T>::FromJson));
    }
    template <class T>
    void RegisterAsset(std::string key, std::filesystem::path file, AssetParser<T> parser) {
        AddAsset(_entries, std::move(key), std::move(file), typeid(T), Erase<T>(std::move(parser)));
    }
    template <class T>
    void RegisterBuiltin(std::string path, std::filesystem::path file = {}) {
        RegisterBuiltin<T>(std::move(path), std::move(file), AssetParser<T>(&AssetTraits<T>::FromJson));
    }
    template <class T>
    void RegisterBuiltin(std::string path, std::filesystem::path file, AssetParser<T> parser) {
        AddAsset(_builtins, std::move(path), std::move(file), typeid(T), Erase<T>(std::move(parser)));
    }
    bool Contains(std::string_view key) const;
    std::optional<ResourceLocation> Locate(std::string_view key) const;

    void SetAssetRoot(std::filesystem::path root) { _assetRoot = std::move(root); }

    // ---- timing ----
    // Frames from request to completion, >= 0 (else an ArgumentOutOfRangeException).
    void SetCompletionFrames(int frames);
    // A count for one key, used by loads and instantiations of that key.
    void SetCompletionFrames(const std::string& key, int frames);
    void ClearCompletionFrames(const std::string& key);
    int CompletionFramesOf(std::string_view key) const;
    std::size_t pendingCount() const noexcept { return _pending.size(); }

    // ---- operations ----
    // Checks that the file of every registered asset and built-in exists; fails with an
    // IOException listing the missing ones.
    std::shared_ptr<ResourceRequest<bool>> InitializeAsync();
    // The locations of the keys (their union, in key order, each once); unknown keys add
    // nothing.
    std::shared_ptr<ResourceRequest<std::vector<ResourceLocation>>>
    LoadResourceLocationsAsync(std::vector<std::string> keys);

    // The asset of the key as T (T = Prefab for a prefab key), or null.
    template <class T>
    std::shared_ptr<ResourceRequest<std::shared_ptr<T>>> LoadAssetAsync(const std::string& key) {
        auto request = std::make_shared<ResourceRequest<std::shared_ptr<T>>>(CompletionFramesOf(key), [this, key]() {
            return std::static_pointer_cast<T>(LoadErased(_entries, key, typeid(T)));
        });
        Enqueue(request);
        return request;
    }
    template <class T>
    std::shared_ptr<ResourceRequest<std::shared_ptr<T>>> LoadAssetAsync(const ResourceLocation& location) {
        return LoadAssetAsync<T>(location.key);
    }

    // A new instance of the prefab of the key, under `parent` when it is alive when the
    // request completes, else under `rootHolder` when that is alive, else as a root of the
    // active scene. The instance is tracked for ReleaseInstance. Empty Ref for a key that
    // names no prefab.
    // Raw pointers convert; a handle whose object has died counts as no parent.
    std::shared_ptr<ResourceRequest<Ref<GameObject>>> InstantiateAsync(const std::string& key, Ref<Transform> parent,
                                                                       Ref<Transform> rootHolder = {});
    std::shared_ptr<ResourceRequest<Ref<GameObject>>>
    InstantiateAsync(const ResourceLocation& location, Ref<Transform> parent, Ref<Transform> rootHolder = {});

    // Destroys an instance this catalogue made and answers true; false (and nothing
    // happens) for any other object, also for one already released.
    bool ReleaseInstance(GameObject& instance);
    bool ReleaseInstance(GameObject* instance);
    bool IsTrackedInstance(const GameObject& object) const;

    // The built-in resource at the path as T, or null for an unknown path or another
    // type. File faults throw (IOException, FormatException).
    template <class T>
    std::shared_ptr<T> LoadBuiltin(std::string_view path) const {
        return std::static_pointer_cast<T>(LoadErased(_builtins, std::string(path), typeid(T)));
    }

    void OnEndOfFrame() override;
    void OnShutdown() override;

private:
    using ErasedParser = std::function<std::shared_ptr<void>(const nlohmann::ordered_json&)>;
    struct Entry {
        ResourceKind kind = ResourceKind::Asset;
        std::type_index type = typeid(void);
        std::filesystem::path file;
        ErasedParser parse;
        PrefabBuilder builder;
    };
    using EntryMap = std::map<std::string, Entry, std::less<>>;

    template <class T>
    static ErasedParser Erase(AssetParser<T> parser) {
        if (!parser) throw ArgumentNullException("parser");
        return [parser = std::move(parser)](const nlohmann::ordered_json& json) -> std::shared_ptr<void> {
            return std::make_shared<T>(parser(json));
        };
    }
    static void AddAsset(EntryMap& map, std::string key, std::filesystem::path file, std::type_index type,
                         ErasedParser parse);
    std::shared_ptr<void> LoadErased(const EntryMap& map, const std::string& key, std::type_index type) const;
    Ref<GameObject> Instantiate(const std::string& key, const Ref<Transform>& parent, const Ref<Transform>& rootHolder);
    void Enqueue(const std::shared_ptr<ResourceOperation>& operation);

    EntryMap _entries;
    EntryMap _builtins;
    std::filesystem::path _assetRoot;
    int _defaultFrames = 1;
    std::map<std::string, int, std::less<>> _keyFrames;
    std::vector<std::shared_ptr<ResourceOperation>> _pending;
    std::vector<Ref<GameObject>> _instances;
};

} // namespace engine
