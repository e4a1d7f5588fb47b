/*
 * Turns string keys into parsed assets, prefabs and live instances, mostly through requests that
 * finish at a later end of frame. The async methods wrap their work in a lambda and pass it to
 * Enqueue, which completes it at once or parks it in _pending; OnEndOfFrame then picks out the due
 * ones and completes them. The work therefore sees the entries, the asset root and the parents as
 * they are at completion, not as they were at the request. Built-ins live in a map of their own,
 * so key look-ups do not find them.
 */
#include "engine/resources/ResourceCatalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"

namespace engine {

namespace {

GameObject& Build(const PrefabBuilder& builder, World& world, Transform* parent) {
    GameObject* root = nullptr;
    {
        // The batch must stay open until the root has its final parent, so that Awake sees the
        // finished tree in place. Its scope closes before the return, which is why the root is
        // kept in a pointer declared outside.
        World::ActivationBatch batch(world);
        root = &builder(world, parent);
        if (root->transform().parent() != parent) root->transform().SetParent(parent, false);
    }
    return *root;
}

// A usable parent: alive, and neither it nor any object above it about to be destroyed.
Transform* Usable(const Ref<Transform>& ref) {
    Transform* t = ref.Get();
    for (const Transform* up = t; up != nullptr; up = up->parent())
        if (up->gameObject().destroyQueued() || up->gameObject().destroying()) return nullptr;
    return t;
}

// Gives the path below the asset root for an entry. With no file, the key "units/base" becomes
// "units/base.json", and that derived name goes through the same checks, so a key containing a
// ".." part is refused too.
std::filesystem::path CheckedFile(const std::string& key, std::filesystem::path file) {
    if (file.empty()) file = key + ".json";
    // A path can have a root without being absolute, such as a drive or a leading slash on
    // Windows, and joining it would drop part of the asset root.
    if (file.is_absolute() || file.has_root_path())
        throw ArgumentException(fmt::format("The file of '{}' must be relative to the asset root", key), "file");
    for (const auto& part : file)
        if (part == "..")
            throw ArgumentException(fmt::format("The file of '{}' must stay below the asset root", key), "file");
    return file;
}

} // namespace

// ---- ResourceOperation ---------------------------------------------------------------

void ResourceOperation::Complete() {
    // Guards against a second run, which would find the work already moved out of the request and
    // raise Completed again.
    if (_done) return;
    try {
        Run();
    } catch (...) {
        _error = std::current_exception();
    }
    // Set after a failure as well, and before Completed is raised, so that subscribers can already
    // call Result() and get the value or the stored error.
    _done = true;
    World::Guard([&] { Completed.Invoke(); });
}

// ---- Prefab --------------------------------------------------------------------------

GameObject& Prefab::Instantiate(World& world, Transform* parent) const { return Build(_builder, world, parent); }

GameObject& Prefab::Instantiate(Transform* parent) const { return Instantiate(Engine::Current().world(), parent); }

// ---- ResourceCatalogue ------------------------------------------------------------------

ResourceCatalogue::ResourceCatalogue(Engine& engine)
    : EngineModule(engine), _assetRoot(std::filesystem::path("content") / "assets") {}

ResourceCatalogue::~ResourceCatalogue() = default;

ResourceCatalogue& ResourceCatalogue::Current() { return Engine::Current().GetModule<ResourceCatalogue>(); }

void ResourceCatalogue::RegisterPrefab(std::string key, PrefabBuilder builder) {
    if (key.empty()) throw ArgumentException("A resource key must not be empty", "key");
    if (!builder) throw ArgumentNullException("builder");
    // Prefabs and assets share this map, so one key cannot name both.
    if (_entries.count(key)) throw DuplicateKeyException(key);
    Entry entry;
    entry.kind = ResourceKind::Prefab;
    entry.type = typeid(Prefab);
    entry.builder = std::move(builder);
    _entries.emplace(std::move(key), std::move(entry));
}

void ResourceCatalogue::AddAsset(EntryMap& map, std::string key, std::filesystem::path file, std::type_index type,
                                 ErasedParser parse) {
    if (key.empty()) throw ArgumentException("A resource key must not be empty", "key");
    if (map.count(key)) throw DuplicateKeyException(key);
    Entry entry;
    entry.kind = ResourceKind::Asset;
    entry.type = type;
    // The key is still needed here for the default name and the messages, so it is moved only in
    // the emplace below. The file is not opened at registration; a missing one shows up in
    // InitializeAsync or at the load.
    entry.file = CheckedFile(key, std::move(file));
    entry.parse = std::move(parse);
    map.emplace(std::move(key), std::move(entry));
}

bool ResourceCatalogue::Contains(std::string_view key) const { return _entries.find(key) != _entries.end(); }

std::optional<ResourceLocation> ResourceCatalogue::Locate(std::string_view key) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::nullopt;
    return ResourceLocation{it->first, it->second.kind, it->second.type, it->second.file};
}

void ResourceCatalogue::SetCompletionFrames(int frames) {
    if (frames < 0) throw ArgumentOutOfRangeException("frames");
    _defaultFrames = frames;
}

// The key need not be registered yet. Requests already made keep the count they were created with.
void ResourceCatalogue::SetCompletionFrames(const std::string& key, int frames) {
    if (frames < 0) throw ArgumentOutOfRangeException("frames");
    _keyFrames.insert_or_assign(key, frames);
}

void ResourceCatalogue::ClearCompletionFrames(const std::string& key) { _keyFrames.erase(key); }

int ResourceCatalogue::CompletionFramesOf(std::string_view key) const {
    auto it = _keyFrames.find(key);
    return it == _keyFrames.end() ? _defaultFrames : it->second;
}

// With a count of 0 the operation completes before the caller holds the request, so a caller must
// check isDone() before relying on Completed. Otherwise a request made at frame 10 with a count of
// 1 is due at 11: the end of frame 10 leaves it waiting and the end of frame 11 completes it.
void ResourceCatalogue::Enqueue(const std::shared_ptr<ResourceOperation>& operation) {
    if (operation->framesToComplete() == 0) {
        operation->Complete();
        return;
    }
    operation->_dueFrame = engine().timeState().frameCount + operation->framesToComplete();
    _pending.push_back(operation);
}

void ResourceCatalogue::OnEndOfFrame() {
    const std::int64_t now = engine().timeState().frameCount;
    std::vector<std::shared_ptr<ResourceOperation>> due;
    std::vector<std::shared_ptr<ResourceOperation>> waiting;
    // Splitting in one pass keeps the request order within both lists. The moves leave null
    // pointers in _pending, so it has to be replaced before anything else uses it.
    for (auto& op : _pending) (op->_dueFrame <= now ? due : waiting).push_back(std::move(op));
    _pending = std::move(waiting);
    // Completions may make new requests; those are appended to _pending and wait.
    for (auto& op : due) op->Complete();
}

// Waiting requests are dropped without completing: they never become done and Completed is not
// raised. Tracked instances are only forgotten here, not destroyed.
void ResourceCatalogue::OnShutdown() {
    _pending.clear();
    _instances.clear();
}

std::shared_ptr<ResourceRequest<bool>> ResourceCatalogue::InitializeAsync() {
    auto request = std::make_shared<ResourceRequest<bool>>(_defaultFrames, [this]() {
        std::string missing;
        auto check = [&](const EntryMap& map) {
            for (const auto& [key, entry] : map) {
                if (entry.kind != ResourceKind::Asset) continue;
                const auto path = _assetRoot / entry.file;
                std::error_code ec;
                // The error code makes a path that cannot be examined count as missing, so the
                // check reaches every asset and reports them all in one exception.
                if (!std::filesystem::is_regular_file(path, ec))
                    missing += fmt::format("{}'{}' ({})", missing.empty() ? "" : ", ", key, path.string());
            }
        };
        check(_entries);
        check(_builtins);
        if (!missing.empty()) throw IOException("Missing resource files: " + missing);
        return true;
    });
    Enqueue(request);
    return request;
}

std::shared_ptr<ResourceRequest<std::vector<ResourceLocation>>>
ResourceCatalogue::LoadResourceLocationsAsync(std::vector<std::string> keys) {
    auto request =
        std::make_shared<ResourceRequest<std::vector<ResourceLocation>>>(_defaultFrames, [this,
                                                                                          keys = std::move(keys)]() {
            std::vector<ResourceLocation> out;
            for (const auto& key : keys) {
                auto location = Locate(key);
                // Keeps the first appearance of each location, so the keys b, a, b give b, a.
                if (location && std::find(out.begin(), out.end(), *location) == out.end()) out.push_back(*location);
            }
            return out;
        });
    Enqueue(request);
    return request;
}

std::shared_ptr<void> ResourceCatalogue::LoadErased(const EntryMap& map, const std::string& key,
                                                    std::type_index type) const {
    auto it = map.find(key);
    if (it == map.end()) return nullptr;
    const Entry& entry = it->second;
    // The callers cast the returned void pointer straight to their T, which is valid only because
    // the stored type was compared here first.
    if (entry.type != type) return nullptr;
    if (entry.kind == ResourceKind::Prefab) return std::make_shared<Prefab>(key, entry.builder);

    const auto path = _assetRoot / entry.file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException(fmt::format("Cannot read the asset '{}' from '{}'", key, path.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw IOException(fmt::format("Cannot read the asset '{}' from '{}'", key, path.string()));
    try {
        // Errors from parsing the JSON and from the entry's own parser both end up as one
        // FormatException naming the key and file. The read errors above are thrown outside this
        // try and stay IOExceptions.
        return entry.parse(ParseJson(text.str()));
    } catch (const std::exception& e) {
        throw FormatException(fmt::format("The asset '{}' in '{}' is not valid: {}", key, path.string(), e.what()));
    }
}

Ref<GameObject> ResourceCatalogue::Instantiate(const std::string& key, const Ref<Transform>& parent,
                                               const Ref<Transform>& rootHolder) {
    auto it = _entries.find(key);
    if (it == _entries.end() || it->second.kind != ResourceKind::Prefab) return {};
    // Parents are judged now, at completion. One that died or was queued for destruction while the
    // request waited gives way to the root holder, and if that is unusable too the builder gets a
    // null parent.
    Transform* under = Usable(parent);
    if (under == nullptr) under = Usable(rootHolder);
    // Copy the builder: a builder may register resources while it runs.
    const PrefabBuilder builder = it->second.builder;
    GameObject& root = Build(builder, engine().world(), under);
    // Drops handles of instances destroyed by other means, so the list does not keep growing with
    // dead entries.
    std::erase_if(_instances, [](const Ref<GameObject>& r) { return !r; });
    _instances.emplace_back(root);
    return Ref<GameObject>(root);
}

std::shared_ptr<ResourceRequest<Ref<GameObject>>>
ResourceCatalogue::InstantiateAsync(const std::string& key, Ref<Transform> parent, Ref<Transform> rootHolder) {
    auto request =
        std::make_shared<ResourceRequest<Ref<GameObject>>>(CompletionFramesOf(key), [this, key, p = std::move(parent),
                                                                                     h = std::move(rootHolder)]() {
            return Instantiate(key, p, h);
        });
    Enqueue(request);
    return request;
}

std::shared_ptr<ResourceRequest<Ref<GameObject>>> ResourceCatalogue::InstantiateAsync(const ResourceLocation& location,
                                                                                      Ref<Transform> parent,
                                                                                      Ref<Transform> rootHolder) {
    // Only the key is used; the entry is looked up again when the request completes.
    return InstantiateAsync(location.key, std::move(parent), std::move(rootHolder));
}

bool ResourceCatalogue::IsTrackedInstance(const GameObject& object) const {
    return std::any_of(_instances.begin(), _instances.end(),
                       [&](const Ref<GameObject>& r) { return r.Get() == &object; });
}

bool ResourceCatalogue::ReleaseInstance(GameObject& instance) {
    std::erase_if(_instances, [](const Ref<GameObject>& r) { return !r; });
    auto it = std::find_if(_instances.begin(), _instances.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == &instance; });
    if (it == _instances.end()) return false;
    // Untracked before it is destroyed, so a second release of the same object answers false even
    // while its destruction is still pending.
    _instances.erase(it);
    Destroy(instance);
    return true;
}

bool ResourceCatalogue::ReleaseInstance(GameObject* instance) {
    return instance != nullptr && ReleaseInstance(*instance);
}

} // namespace engine
