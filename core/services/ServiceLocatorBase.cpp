#include "core/services/ServiceLocatorBase.h"

namespace Managers {

engine::task::Task<> ServiceLocatorBase::InitServices() {
    // By index: the list is read afresh after every await.
    for (std::size_t i = 0; i < _services.size(); ++i) {
        std::shared_ptr<Interfaces::IService> service = _services[i].service;
        co_await service->Init();
    }
}

void ServiceLocatorBase::Dispose() {
    for (std::size_t i = 0; i < _services.size(); ++i) {
        std::shared_ptr<Interfaces::IService> service = _services[i].service;
        service->Dispose();
    }
}

} // namespace Managers
