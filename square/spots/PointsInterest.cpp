/*
 * Hands out places from a free list and takes them back, while a separate index walks the same
 * points in order. Init must run on a group already owned by a shared_ptr, because the places get
 * their weak link to the group from it. ReturnToFreeList locks that link to reach ReturnPlace.
 */
#include "square/spots/PointsInterest.h"

#include <algorithm>

#include "engine/base/Random.h"

namespace General {

PointInterest::PointInterest(engine::Ref<engine::Transform> points, std::weak_ptr<PointsInterest> main)
    : _points(std::move(points)), _main(std::move(main)) {}

void PointInterest::ReturnToFreeList() {
    if (auto main = _main.lock()) main->ReturnPlace(shared_from_this());
}

PointsInterest::PointsInterest(Enumerators::PlaceInterestType type,
                               std::vector<engine::Ref<engine::Transform>> pointsOfGroup, int currentPointStart)
    : Type(type), points(std::move(pointsOfGroup)), currentPoint(currentPointStart) {}

void PointsInterest::Init() {
    _freePlace.clear();
    // A group without points hands out no fresh place.
    const std::size_t spares = points.empty() ? 0 : SparePlaces;
    _freePlace.reserve(points.size() + spares);
    for (const auto& point : points) _freePlace.push_back(std::make_shared<PointInterest>(point, weak_from_this()));
    _sparePlace.reserve(spares);
    // Tops up instead of refilling, so a repeated Init keeps the spares not yet handed out.
    while (_sparePlace.size() < spares)
        _sparePlace.push_back(std::make_shared<PointInterest>(engine::Ref<engine::Transform>(), weak_from_this()));
}

std::shared_ptr<PointInterest> PointsInterest::GetFreePlace() {
    std::shared_ptr<PointInterest> place;
    if (!_freePlace.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(_freePlace.size()));
        place = _freePlace[static_cast<std::size_t>(i)];
        _freePlace.erase(_freePlace.begin() + i);
    } else {
        if (points.empty()) return nullptr;
        const int j = engine::Random::Range(0, static_cast<int>(points.size()));
        const engine::Ref<engine::Transform>& point = points[static_cast<std::size_t>(j)];
        if (_sparePlace.empty()) return std::make_shared<PointInterest>(point, weak_from_this());
        place = std::move(_sparePlace.back());
        _sparePlace.pop_back();
        // Once returned, this place joins the free list, not the spares, and keeps this point.
        place->_points = point;
    }
    return place;
}

engine::Transform* PointsInterest::GetPointsOrder() {
    if (points.empty()) return nullptr;
    // The constructor takes any start index, so one out of range restarts at 0. With 3 points and
    // index 2, points[2] is returned and the index wraps to 0.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(points.size())) currentPoint = 0;
    engine::Transform* point = points[static_cast<std::size_t>(currentPoint)].Get();
    ++currentPoint;
    if (currentPoint >= static_cast<int>(points.size())) currentPoint = 0;
    return point;
}

void PointsInterest::ReturnPlace(const std::shared_ptr<PointInterest>& item) {
    if (!item) return;
    // Compares place objects, not points: a second return of one place is dropped, yet two places
    // at one point may both be free.
    if (std::find(_freePlace.begin(), _freePlace.end(), item) != _freePlace.end()) return;
    _freePlace.push_back(item);
}

} // namespace General
