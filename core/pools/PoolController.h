#pragma once
// PoolController: the gameplay controller that owns the object pools. Pooled items are
// shared_ptrs made only through the registry of pooled classes; a pool's free queue owns its
// free items, a caller owns the items it took.
//
// Init creates the root "[Pool]" with its first section "[ParentlessPool]", takes the
// PoolData asset and fills one pool per row in the background: the row's template is loaded
// by the key's name, and when it arrives all of the row's Count objects are copied under the
// section "[" + NameSection + "]" in that frame and wrapped in the row's pooled class
// (core/pools/PoolItemRegistry.h; an empty name is PoolItem). Pools fill in the order their
// templates arrive. IsInit becomes true at the first task update stage that finds every
// row's queue holding exactly its Count (a key in two rows therefore never counts as full),
// and is never reset.
//
// GetPoolObj<T>(key) takes the item at the front of the key's first-in-first-out queue:
// - no pool for the key: the error "[PoolController]: No such pool", nothing returned;
// - a taken item that is not a T: an InvalidCastException (no top-up starts; the item
//   stays out of the pool);
// - when the take leaves MinimalAmount or fewer free items (an empty pool included), a
//   top-up of CreateAdditional objects starts in the background, with the warning
//   "[PoolController]: Additional objects are created under the name<Key>"; top-ups already
//   under way are not counted;
// - an empty pool then gives the error "[PoolController]: Missing objects in the pool" and
//   nothing.
// The taken item is still inactive and under its section; activating it is the caller's
// step. BackToPool (called by PoolItem::ReturnToPool) queues an item at the back of its
// key's queue and puts it under its row's section.
//
// A wrapper that cannot be constructed logs "[PoolController]:Type is incorrect<Class>" for
// each object and is not queued (the object stays, inactive, in its section). A row whose
// class is not a pooled class, or whose key has no template, ends its filling with an error
// (logged as an unobserved task error); that pool never fills, and neither does IsInit.
// Init without a PoolData asset is a NullReferenceException.
//
// ResetAll releases every free item's object (copies the resource system does not track are
// destroyed), forgets the pools and destroys the sections; an item returned afterwards logs
// "[PoolController]: No such pool" and stays where it is.
// Dispose also destroys "[Pool]" and forgets the asset. The fillings run as routines bound
// to "[Pool]", so they end with it; templates that arrive for a pool that no longer exists
// are dropped. The controller must outlive the frame loop's tasks (the gameplay manager owns
// it for the whole run).

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Enumerators.h"
#include "core/pools/PoolItem.h"
#include "core/services/IController.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"

namespace engine {
class Prefab;
}

namespace Data {
class PoolData;
}

namespace Managers::Controller {

class PoolController final : public Interfaces::IController {
public:
    PoolController() = default;

    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override;
    void ResetAll() override;

    // One free item of the key's pool as T, or nullptr (see above).
    template <class T>
    std::shared_ptr<T> GetPoolObj(Enumerators::NamePrefabAddressable namePrefab) {
        static_assert(std::is_base_of_v<General::PoolItem, T>, "pools hand out PoolItems");
        return std::static_pointer_cast<T>(Take(namePrefab, &IsOf<T>, &engine::FullTypeName<T>));
    }

    // Puts an item back at the end of its key's queue, under its row's section.
    void BackToPool(General::PoolItem& item);

    // The number of free items in the key's pool (0 when there is no such pool), so a caller
    // that found a pool empty can wait for its top-up instead of asking again and again.
    int FreeCount(Enumerators::NamePrefabAddressable namePrefab) const {
        auto pool = _poolItems.find(namePrefab);
        return pool == _poolItems.end() ? 0 : static_cast<int>(pool->second.size());
    }

private:
    // The free items of a pool, first out first: a list and the index of its front. Taking
    // and returning items reuses the list's room (it is compacted before it would grow), so a
    // pool in use allocates nothing.
    class Queue {
    public:
        bool empty() const noexcept { return _front == _items.size(); }
        std::size_t size() const noexcept { return _items.size() - _front; }
        std::shared_ptr<General::PoolItem>& front() { return _items[_front]; }
        void pop_front() {
            _items[_front++].reset();
            if (_front == _items.size()) {
                _items.clear();
                _front = 0;
            }
        }
        void push_back(std::shared_ptr<General::PoolItem> item) {
            if (_front > 0 && _items.size() == _items.capacity()) {
                _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_front));
                _front = 0;
            }
            _items.push_back(std::move(item));
        }
        auto begin() const { return _items.begin() + static_cast<std::ptrdiff_t>(_front); }
        auto end() const { return _items.end(); }

    private:
        std::vector<std::shared_ptr<General::PoolItem>> _items;
        std::size_t _front = 0;
    };
    using TypeTest = bool (*)(const General::PoolItem&);
    using TypeName = std::string (*)();

    template <class T>
    static bool IsOf(const General::PoolItem& item) {
        if constexpr (std::is_same_v<T, General::PoolItem>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&item) != nullptr;
        }
    }

    std::shared_ptr<General::PoolItem> Take(Enumerators::NamePrefabAddressable namePrefab, TypeTest isWanted,
                                            TypeName wantedName);
    engine::Transform& GetSection(const std::string& name);
    // Starts filling `count` objects of the key's pool in the background, bound to "[Pool]".
    void StartFilling(int count, Enumerators::NamePrefabAddressable namePrefab, const std::string& section,
                      const std::string& className);
    engine::task::Task<> CreatePool();
    bool CheckPoolInstantiate() const;
    engine::task::Task<> CreatePoolItemOptional(int count, Enumerators::NamePrefabAddressable namePrefab,
                                                std::string section, std::string className);
    void CreatePoolItem(int count, const engine::Prefab& prefab, Enumerators::NamePrefabAddressable namePrefab,
                        const std::string& section, const std::string& className);

    bool _isInit = false;
    engine::Ref<engine::Transform> _poolParent;
    std::shared_ptr<Data::PoolData> _poolData;
    std::vector<engine::Ref<engine::Transform>> _sections;
    std::map<Enumerators::NamePrefabAddressable, Queue> _poolItems;
};

} // namespace Managers::Controller
