#pragma once
// Points of interest: typed groups of places on the square (customers' spawns, alleys, shop
// places, rack places, the tutorial's camera and arrow points).
//
// PointsInterest (a group, made with the level): Init() fills the free list with one place
// per point, in order. GetFreePlace() removes and returns a random free place; when none is
// free it returns a fresh place at a random point of the group, so places never run out and
// several customers may then share one. ReturnPlace(item) appends the item unless it is
// empty or already free (a fresh place handed out while the list was empty joins the list,
// which can so grow beyond the number of points). GetPointsOrder() returns the point at the
// round-robin index and advances it, wrapping to 0.
//
// Init also makes SparePlaces fresh places ahead (pointing nowhere until handed out) and
// gives the free list room for them, so handing out and taking back the first SparePlaces
// fresh places of a run allocates nothing; later ones are made when needed.
//
// PointInterest: the place handed out; its holder gives it back with ReturnToFreeList().
// Groups and places are shared objects (a place is always held by a shared_ptr) and a place
// only remembers its group weakly: returning a place whose group is gone does nothing. A
// group without points hands out no place (nullptr) and its round robin gives nullptr.

#include <memory>
#include <vector>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"

namespace General {

class PointsInterest;

class PointInterest : public std::enable_shared_from_this<PointInterest> {
public:
    PointInterest(engine::Ref<engine::Transform> points, std::weak_ptr<PointsInterest> main);

    engine::Transform* Points() const noexcept { return _points.Get(); }
    void ReturnToFreeList();

private:
    friend class PointsInterest; // gives a spare place its point when it hands it out

    engine::Ref<engine::Transform> _points;
    std::weak_ptr<PointsInterest> _main;
};

class PointsInterest : public std::enable_shared_from_this<PointsInterest> {
public:
    // A customer holds one place at a time (two for a moment while it changes places), and
    // the square's customers are few (six in the game's tuning): eight fresh places cover
    // all of them sharing one group beyond its points.
    static constexpr std::size_t SparePlaces = 8;

    PointsInterest(Enumerators::PlaceInterestType type, std::vector<engine::Ref<engine::Transform>> points,
                   int currentPoint = 0);

    Enumerators::PlaceInterestType Type;

    const std::vector<engine::Ref<engine::Transform>>& Points() const noexcept { return points; }
    // The number of free places.
    int Count() const noexcept { return static_cast<int>(_freePlace.size()); }

    void Init();
    std::shared_ptr<PointInterest> GetFreePlace();
    engine::Transform* GetPointsOrder();
    void ReturnPlace(const std::shared_ptr<PointInterest>& item);

    const std::vector<std::shared_ptr<PointInterest>>& FreePlaces() const noexcept { return _freePlace; }

private:
    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<std::shared_ptr<PointInterest>> _freePlace;
    std::vector<std::shared_ptr<PointInterest>> _sparePlace; // fresh places made ahead, not yet handed out
    int currentPoint = 0;
};

} // namespace General
