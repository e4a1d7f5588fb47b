#pragma once
// ServiceLocatorBase: services keyed by the interface they were registered under.
//
// - AddService<T> registers a service under the interface T; the service must implement T.
//   Entries keep their registration order and are never removed.
// - GetService<T> returns the service registered under T.
// - InitServices awaits the Init of every service, one at a time, in registration order: a
//   service's Init starts only once the previous one's task has completed, and an error
//   (thrown by Init or carried by its task) ends the walk and fails the returned task.
// - Dispose calls every service's Dispose in registration order; the services stay
//   registered and can still be found afterwards.
//
// Error texts name types by their full names with namespaces ("Managers.Interfaces.IUIManager").

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/services/IService.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/task/Task.h"

namespace Managers {

class ServiceLocatorBase {
public:
    ServiceLocatorBase() = default;
    virtual ~ServiceLocatorBase() = default;
    ServiceLocatorBase(const ServiceLocatorBase&) = delete;
    ServiceLocatorBase& operator=(const ServiceLocatorBase&) = delete;

    // The service registered under T; a KeyNotFoundException
    // "Service <T> is not registered!" when there is none.
    template <class T>
    T& GetService() const {
        for (const Entry& entry : _services)
            if (entry.key == typeid(T)) return *static_cast<T*>(entry.typed);
        throw engine::KeyNotFoundException("Service " + engine::FullTypeName<T>() + " is not registered!");
    }

    engine::task::Task<> InitServices();
    void Dispose();

    // Number of registered services.
    std::size_t ServiceCount() const noexcept { return _services.size(); }

protected:
    // Registers `service` under T. A service that does not implement T (or no service) is an
    // InvalidCastException "Service <class> have not implemented interface: <T>", and a
    // second service under T a DuplicateKeyException; nothing is registered then.
    template <class T>
    void AddService(std::shared_ptr<Interfaces::IService> service) {
        T* typed = dynamic_cast<T*>(service.get());
        if (typed == nullptr) {
            const std::string text = service ? engine::RuntimeTypeName(*service) : std::string();
            throw engine::InvalidCastException("Service " + text +
                                               " have not implemented interface: " + engine::FullTypeName<T>());
        }
        for (const Entry& entry : _services)
            if (entry.key == typeid(T)) throw engine::DuplicateKeyException(engine::FullTypeName<T>());
        _services.push_back(Entry{typeid(T), std::move(service), typed});
    }

private:
    struct Entry {
        std::type_index key;
        std::shared_ptr<Interfaces::IService> service;
        void* typed; // the service seen as its key interface
    };

    std::vector<Entry> _services;
};

} // namespace Managers
