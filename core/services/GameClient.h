#pragma once
// GameClient: the game's single service locator, created on first use from the installed
// service tables (core/services/ServiceTables.h). Its constructor registers the game's
// services in the order their Init must run, the data manager first (the others read what
// it loads); the constructors only make the objects, and all work happens in Init, which the
// loading routine of MainApp awaits through InitServices. The locator lives until the engine
// of the run is torn down, which forgets it, so every engine starts without one.

#include <memory>

#include "core/services/ServiceLocatorBase.h"

namespace Managers {

struct ServiceTables;

class GameClient : public ServiceLocatorBase {
public:
    // A locator holding the game's services, built from `tables`.
    explicit GameClient(const ServiceTables& tables);

    // The locator of this run, created on the first call from the installed service tables
    // (an engine must be running; an InvalidOperationException when no tables were installed).
    static GameClient& Instance();
    // GetService<T>() of Instance().
    template <class T>
    static T& Get() {
        return Instance().GetService<T>();
    }

    // Makes `client` the locator of this run in place of the one Instance() would create,
    // for runs (tests) that bring services of their own. An InvalidOperationException when
    // the run already has a locator; an ArgumentNullException for no client.
    static void Install(std::unique_ptr<GameClient> client);
    // Whether this run has a locator yet.
    static bool Exists() noexcept { return _Instance != nullptr; }

protected:
    // For derived locators that register their own services.
    struct WithoutServices {};
    explicit GameClient(WithoutServices) {}

private:
    static void Adopt(std::unique_ptr<GameClient> client);

    static inline std::unique_ptr<GameClient> _Instance;
};

} // namespace Managers
