#pragma once
// InternalTools: a delayed call on the tween clock, the test whether the pointer is over a
// UI element, a random table of successes, and the unboxing of untyped arguments.

#include <any>
#include <array>
#include <functional>

#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/tween/Tween.h"

namespace Tools {

class InternalTools {
public:
    InternalTools() = delete;

    // A new sequence that calls `callback` at `delay` seconds of scaled time; killing the
    // sequence before then cancels the call.
    static engine::tween::Sequence ActionDelayed(engine::tween::Callback callback, float delay);

    // Whether any UI element that catches touches lies under the pointer; false when there
    // is no current event system.
    static bool IsPointerOverUIObject();

    // 100 flags of which exactly `successRate` distinct ones, drawn uniformly from the
    // engine's random source, are true. A rate below 0 or above 100 is an
    // ArgumentOutOfRangeException("successRate").
    static std::array<bool, 100> GetProbability(int successRate);

    // The value held by `obj` as T: an empty value is a NullReferenceException, a value of
    // any other type an InvalidCastException.
    template <class T>
    static T GetTypeObject(const std::any& obj) {
        if (!obj.has_value()) throw engine::NullReferenceException();
        if (const T* value = std::any_cast<T>(&obj)) return *value;
        throw engine::InvalidCastException("Unable to cast object of type '" + engine::TypeNameOf(obj.type()) +
                                           "' to type '" + engine::FullTypeName<T>() + "'.");
    }
};

} // namespace Tools
