#pragma once
// IService: a long-lived manager reached through the service locator. Init does all the
// work (constructors only make the object); Dispose releases what Init set up.

#include "engine/task/Task.h"

namespace Managers::Interfaces {

class IService {
public:
    virtual ~IService() = default;
    virtual engine::task::Task<> Init() = 0;
    virtual void Dispose() = 0;
};

} // namespace Managers::Interfaces
