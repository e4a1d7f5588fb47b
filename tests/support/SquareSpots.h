#pragma once
// Look-ups in the square level of a running game for tests: an interactive spot (workbench,
// purchase spot, gym apparatus) by its name, shown or hidden.

#include "common/Enumerators.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"

namespace testsupport {

template <class T>
T& SquareSpot(Managers::Controller::LevelController& level, Enumerators::InteractiveObjectName name) {
    engine::GameObject& square = level.GetLevel<General::SquareLevelPresent>()->GetView().gameObject();
    for (T* spot : square.GetComponentsInChildren<T>(true))
        if (spot->InteractiveName() == name) return *spot;
    throw engine::MissingReferenceException("no spot " + Enumerators::ToString(name));
}

} // namespace testsupport
