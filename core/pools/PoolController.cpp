/*
 * Keeps a queue of free wrappers per key and refills the queues through background tasks. Init (by
 * way of CreatePool) and Take both start fillings with StartFilling; CreatePoolItemOptional then
 * awaits the template and CreatePoolItem makes and queues the copies. A key's entry in _poolItems
 * marks its pool as live: CreatePool adds it before filling, ResetAll removes it, and Take,
 * BackToPool and a late filling give up without it.
 */
#include "core/pools/PoolController.h"

#include <functional>
#include <utility>

#include "core/pools/PoolItemRegistry.h"
#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/tools/TaskManager.h"
#include "data/assets/PoolData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"

namespace Managers::Controller {

using Enumerators::NamePrefabAddressable;

void PoolController::Init() {
    _sections.clear();
    _poolData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::PoolData>();
    if (!_poolData) throw engine::NullReferenceException("[PoolController]: The PoolData asset is missing.");
    _poolParent = &engine::Engine::Current().world().CreateGameObject("[Pool]").transform();
    // Needs the root from the line above, since GetSection parents a new section to _poolParent.
    GetSection("ParentlessPool");
    _poolItems.clear();
    engine::task::Task<> filling = CreatePool();
    engine::task::Bind(_poolParent->gameObject(), filling);
    filling.Forget();
}

engine::Transform& PoolController::GetSection(const std::string& name) {
    // A section object is named "[<name>]"; compared in place, so that finding one allocates
    // nothing.
    for (const engine::Ref<engine::Transform>& section : _sections) {
        // A reference whose object has been destroyed is skipped, so a lost section is made anew
        // below.
        if (!section) continue;
        const std::string& objectName = section->gameObject().name();
        // The 2 counts the brackets: "Fx" matches "[Fx]", length 4, by comparing 2 characters from
        // index 1. Testing the length first also guarantees that front and back exist.
        if (objectName.size() == name.size() + 2 && objectName.front() == '[' && objectName.back() == ']' &&
            objectName.compare(1, name.size(), name) == 0)
            return *section;
    }
    engine::Transform& section =
        engine::Engine::Current().world().CreateGameObject("[" + name + "]", _poolParent.Get()).transform();
    _sections.emplace_back(&section);
    return section;
}

void PoolController::StartFilling(int count, NamePrefabAddressable namePrefab, const std::string& section,
                                  const std::string& className) {
    engine::task::Task<> filling = CreatePoolItemOptional(count, namePrefab, section, className);
    if (_poolParent) engine::task::Bind(_poolParent->gameObject(), filling);
    filling.Forget();
}

engine::task::Task<> PoolController::CreatePool() {
    for (const Data::PoolObj& row : _poolData->PoolObjs) {
        // The entry must exist before the filling starts, because a filling that finds no entry
        // drops its template. A repeated key keeps the queue it already has.
        _poolItems.try_emplace(row.NamePrefab);
        StartFilling(row.Count, row.NamePrefab, row.NameSection, row.TypePoolItem);
    }
    std::function<bool()> full = [this] { return CheckPoolInstantiate(); };
    co_await Tools::TaskManager::WaitUntil(full);
    _isInit = true;
}

bool PoolController::CheckPoolInstantiate() const {
    if (!_poolData) return false;
    for (const Data::PoolObj& row : _poolData->PoolObjs) {
        auto pool = _poolItems.find(row.NamePrefab);
        // The sizes must be equal: with a Count of 5, both 4 and 6 queued items report false. A
        // table without rows counts as full at once.
        if (pool == _poolItems.end() || pool->second.size() != static_cast<std::size_t>(row.Count)) return false;
    }
    return true;
}

// The strings are taken by value because the coroutine reads them after its await, when the
// caller's references may no longer be valid.
engine::task::Task<> PoolController::CreatePoolItemOptional(int count, NamePrefabAddressable namePrefab,
                                                            std::string section, std::string className) {
    std::shared_ptr<engine::Prefab> prefab =
        co_await Tools::ResourceLoader::GetResource<engine::Prefab>(Enumerators::ToString(namePrefab));
    // The pools were reset while the template was on its way.
    if (!_poolItems.contains(namePrefab)) co_return;
    // Tested after the pool lookup, so a missing template for a pool already reset ends quietly
    // instead of throwing.
    if (!prefab)
        throw engine::NullReferenceException("[PoolController]: No template to fill the pool " +
                                             Enumerators::ToString(namePrefab) + " with");
    CreatePoolItem(count, *prefab, namePrefab, section, className);
}

void PoolController::CreatePoolItem(int count, const engine::Prefab& prefab, NamePrefabAddressable namePrefab,
                                    const std::string& section, const std::string& className) {
    // The class is looked up before the section or any copy is made, so an unknown name leaves
    // nothing behind in the scene.
    const General::PoolItemRegistry::PooledClass* pooled =
        General::PoolItemRegistry::Find(className.empty() ? engine::FullTypeName<General::PoolItem>() : className);
    if (pooled == nullptr)
        throw engine::ArgumentException("[PoolController]: No pooled class is named " + className, "className");
    engine::Transform& parent = GetSection(section);
    Queue& queue = _poolItems[namePrefab];
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = prefab.Instantiate(&parent);
        std::shared_ptr<General::PoolItem> item;
        try {
            item = pooled->Construct(namePrefab, object);
        } catch (const std::exception&) {
            // Caught per object, so one failed wrapper does not stop the remaining copies.
            item = nullptr;
        }
        if (item)
            queue.push_back(std::move(item));
        else
            engine::Debug::LogError("[PoolController]:Type is incorrect" + pooled->Name);
    }
}

// Serves every GetPoolObj<T> without being a template: isWanted checks the item, which the
// caller's static_pointer_cast relies on, and wantedName is called only to build the error text.
std::shared_ptr<General::PoolItem> PoolController::Take(NamePrefabAddressable namePrefab, TypeTest isWanted,
                                                        TypeName wantedName) {
    auto pool = _poolItems.find(namePrefab);
    if (pool == _poolItems.end()) {
        engine::Debug::LogError("[PoolController]: No such pool");
        return nullptr;
    }
    Queue& queue = pool->second;
    std::shared_ptr<General::PoolItem> item;
    if (!queue.empty()) {
        item = std::move(queue.front());
        queue.pop_front();
    }
    const Data::PoolObj& row = _poolData->GetDataByName(namePrefab);
    const auto left = static_cast<long long>(queue.size());
    if (item && !isWanted(*item))
        throw engine::InvalidCastException("Unable to cast object of type '" + engine::RuntimeTypeName(*item) +
                                           "' to type '" + wantedName() + "'.");
    // The count is taken after the pop: with MinimalAmount 3, taking from 4 free items leaves 3
    // and starts a top-up, while taking from 5 leaves 4 and does not.
    if (left <= row.MinimalAmount) {
        StartFilling(row.CreateAdditional, namePrefab, row.NameSection, row.TypePoolItem);
        engine::Debug::LogWarning("[PoolController]: Additional objects are created under the name" +
                                  Enumerators::ToString(namePrefab));
    }
    if (item) return item;
    engine::Debug::LogError("[PoolController]: Missing objects in the pool");
    return nullptr;
}

void PoolController::BackToPool(General::PoolItem& item) {
    auto pool = _poolItems.find(item.NamePrefab());
    if (pool == _poolItems.end()) {
        engine::Debug::LogError("[PoolController]: No such pool");
        return;
    }
    // The queue shares ownership with whoever still holds the item. It is not searched for
    // duplicates, so an item must be returned only once per take.
    pool->second.push_back(item.shared_from_this());
    item.transform().SetParent(&GetSection(_poolData->GetDataByName(item.NamePrefab()).NameSection));
}

void PoolController::ResetAll() {
    for (auto& [key, queue] : _poolItems) {
        for (const std::shared_ptr<General::PoolItem>& item : queue) {
            // A wrapper can outlive its object, and gameObject() would throw for it.
            if (!item->Exists()) continue;
            // Copies of a loaded template are not tracked by the resource system: those are
            // destroyed here.
            if (!Tools::ResourceLoader::ReleaseInstance(item->gameObject())) engine::Destroy(item->gameObject());
        }
    }
    _poolItems.clear();
    // Sections go after the items, whose objects lie under them, so that each object is first
    // offered to ReleaseInstance.
    for (const engine::Ref<engine::Transform>& section : _sections)
        if (section) engine::Destroy(section->gameObject());
    _sections.clear();
}

void PoolController::Dispose() {
    // Emptying the pools first means a later Take or BackToPool stops at the missing key, before
    // reading the released _poolData.
    ResetAll();
    if (_poolParent) engine::Destroy(_poolParent->gameObject());
    _poolParent.Reset();
    _poolData.reset();
}

} // namespace Managers::Controller
