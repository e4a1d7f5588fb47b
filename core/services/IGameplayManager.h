#pragma once
// IGameplayManager: the service that owns the gameplay controllers and switches the
// application between its states.

#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/services/IController.h"
#include "core/services/IService.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/task/Task.h"

namespace Managers::Interfaces {

class IGameplayManager : public IService {
public:
    // The first controller that is a T (or derived from T), or nullptr.
    template <class T>
    T* GetController() const {
        return dynamic_cast<T*>(FindController([](IController* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }
    // The first controller, in creation order, that `matches`, or nullptr. The default goes
    // through Controllers(); a manager that keeps its controllers overrides it so that a
    // look-up allocates nothing.
    virtual IController* FindController(bool (*matches)(IController*)) const {
        for (IController* controller : Controllers())
            if (matches(controller)) return controller;
        return nullptr;
    }
    // The first controller that is a T; a null-reference error naming T when there is none.
    template <class T>
    T& Controller() const {
        T* controller = GetController<T>();
        if (controller == nullptr)
            throw engine::NullReferenceException("There is no controller of type " + engine::FullTypeName<T>());
        return *controller;
    }

    virtual Enumerators::AppState CurrentState() const = 0;
    virtual bool IsPause() const = 0;
    virtual bool EndGame() const = 0;
    virtual engine::task::Task<> StartGameplay() = 0;
    virtual void StopGameplay() = 0;
    virtual void RefreshGameplay() = 0;
    virtual void ChangeAppState(Enumerators::AppState stateTo) = 0;
    // How many switches to the square have completed (square level, page, player and camera
    // set up, the folding screen opening); 0 before the first. A manager that never shows the
    // square keeps 0.
    virtual int SquareCompletions() const { return 0; }

    // The controllers in creation order.
    virtual std::vector<IController*> Controllers() const = 0;
};

} // namespace Managers::Interfaces
