/*
 * Checks that services are registered and found by interface, started one after another and
 * disposed in order, first on a bare locator and then on the process-wide game client. Test
 * services append "init", "ready" and "dispose" lines to one journal owned by the fixture, so the
 * order of calls across several services can be compared as a single list. Asynchronous starts
 * make progress only while the fixture runs the engine, so a test calls InitServices, runs until
 * the task completes, and then reads its result. The game client tests use the same fixture and
 * also check that the client's lifetime ends with the engine's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IUIManager.h"
#include "core/services/ServiceLocatorBase.h"
#include "core/services/UIManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Errors.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/task/Tasks.h"
#include "support/EngineFixture.h"

namespace ServiceLocatorTests {

using engine::task::Task;
using ::testing::ElementsAre;

// Interfaces of test services.
class IFirst {
public:
    virtual ~IFirst() = default;
};
class ISecond {
public:
    virtual ~ISecond() = default;
};
class IThird {
public:
    virtual ~IThird() = default;
};

// A service that writes what happens to it into a shared journal. Its Init waits
// `initMilliseconds` (none: completes at once), or fails as asked.
class StepService : public Managers::Interfaces::IService, public IFirst, public ISecond, public IThird {
public:
    // Thrown leaves Init before there is a task to return, Carried is stored in the task that Run
    // returns, and InDispose lets the start succeed and fails only on disposal.
    enum class Failure { None, Thrown, Carried, InDispose };

    StepService(std::string name, std::vector<std::string>& journal, int initMilliseconds = 0,
                Failure failure = Failure::None)
        : _name(std::move(name)), _journal(journal), _initMilliseconds(initMilliseconds), _failure(failure) {}

    // Not a coroutine itself: it has no co_await or co_return, so the journal entry and the Thrown
    // error happen during the call, before the caller holds a task. Adding a co_await here would
    // turn Thrown into a second form of Carried.
    Task<> Init() override {
        _journal.push_back(_name + " init");
        if (_failure == Failure::Thrown) throw engine::InvalidOperationException(_name + " cannot start");
        return Run();
    }
    void Dispose() override {
        _journal.push_back(_name + " dispose");
        if (_failure == Failure::InDispose) throw engine::InvalidOperationException(_name + " cannot stop");
    }

private:
    // A coroutine even when the delay is skipped, so its exception ends up in the task. The
    // Carried error comes after the delay but before "ready", so a failed start leaves only the
    // "init" entry.
    Task<> Run() {
        if (_initMilliseconds > 0) co_await engine::task::Delay(_initMilliseconds);
        if (_failure == Failure::Carried) throw engine::InvalidOperationException(_name + " failed to load");
        _journal.push_back(_name + " ready");
    }

    std::string _name;
    // Held by reference, so the journal must outlive every call made on the service.
    std::vector<std::string>& _journal;
    int _initMilliseconds;
    Failure _failure;
};

// A service that implements no key interface but its own.
class PlainService : public Managers::Interfaces::IService {
public:
    Task<> Init() override { return engine::task::CompletedTask(); }
    void Dispose() override {}
};

// The using-declaration makes AddService callable from the tests, which register services
// directly.
class TestLocator : public Managers::ServiceLocatorBase {
public:
    using ServiceLocatorBase::AddService;
};

class ServiceLocator : public testsupport::EngineTest {
protected:
    // Declared before the locator, so it is destroyed after it and the registered services never
    // outlast the journal through the locator.
    std::vector<std::string> journal;
    TestLocator locator;

    std::shared_ptr<StepService> Make(std::string name, int initMilliseconds = 0,
                                      StepService::Failure failure = StepService::Failure::None) {
        return std::make_shared<StepService>(std::move(name), journal, initMilliseconds, failure);
    }
};

TEST_F(ServiceLocator, ErrorTextsNameTheFullTypes) {
    struct Case {
        const char* what;
        // Takes the locator as an argument so that each case acts on its own fresh one.
        std::function<void(TestLocator&)> act;
        std::string message;
    };
    // With a null service there is no type to name, which is why the second message has two spaces
    // after "Service".
    const std::vector<Case> cases = {
        {"asking for an interface nobody registered",
         [](TestLocator& l) { (void)l.GetService<Managers::Interfaces::IUIManager>(); },
         "Service Managers.Interfaces.IUIManager is not registered!"},
        {"registering no service", [](TestLocator& l) { l.AddService<Managers::Interfaces::IUIManager>(nullptr); },
         "Service  have not implemented interface: Managers.Interfaces.IUIManager"},
        {"registering a service under an interface it lacks",
         [](TestLocator& l) { l.AddService<Managers::Interfaces::IUIManager>(std::make_shared<PlainService>()); },
         "Service ServiceLocatorTests.PlainService have not implemented interface: Managers.Interfaces.IUIManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLocator fresh;
        fresh.AddService<IFirst>(Make("other"));
        try {
            c.act(fresh);
            ADD_FAILURE() << "no error";
        } catch (const engine::Exception& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // The one entry is "other", added before the action: neither a failed lookup nor a refused
        // registration leaves an entry behind.
        EXPECT_EQ(fresh.ServiceCount(), 1u) << "nothing more is registered";
    }
}

TEST_F(ServiceLocator, FindsEachServiceByTheInterfaceItWasRegisteredUnder) {
    auto first = Make("first");
    auto second = Make("second");
    locator.AddService<IFirst>(first);
    locator.AddService<ISecond>(second);
    // The same object may stand under several interfaces.
    locator.AddService<IThird>(first);

    // StepService has several bases, and each base part can have its own address. The static_cast
    // yields the address of the matching part, which is what the lookup must return.
    EXPECT_EQ(&locator.GetService<IFirst>(), static_cast<IFirst*>(first.get()));
    EXPECT_EQ(&locator.GetService<ISecond>(), static_cast<ISecond*>(second.get()));
    EXPECT_EQ(&locator.GetService<IThird>(), static_cast<IThird*>(first.get()));
    // Entries are counted by interface, not by object: two services under three interfaces give 3.
    EXPECT_EQ(locator.ServiceCount(), 3u);
}

TEST_F(ServiceLocator, SecondRegistrationUnderOneInterfaceIsADuplicateKeyAndTheFirstStays) {
    auto first = Make("first");
    locator.AddService<IFirst>(first);
    EXPECT_THROW(locator.AddService<IFirst>(Make("second")), engine::DuplicateKeyException);
    EXPECT_EQ(&locator.GetService<IFirst>(), static_cast<IFirst*>(first.get()));
    EXPECT_EQ(locator.ServiceCount(), 1u);
}

// The delays fall from 50 to 20 to none, so starting all three together would write "gameplay
// ready" first and "data ready" last. Only a strictly sequential start gives the expected list.
TEST_F(ServiceLocator, InitServicesStartsEachInitOnlyWhenThePreviousOneHasCompleted) {
    locator.AddService<IFirst>(Make("data", 50));
    locator.AddService<ISecond>(Make("ui", 20));
    locator.AddService<IThird>(Make("gameplay"));

    Task<> init = locator.InitServices();
    // Checked before the engine runs: the first service is still in its 50 ms delay, and the
    // second has not been called.
    EXPECT_THAT(journal, ElementsAre("data init"));
    RunUntil([&] { return init.IsCompleted(); });
    init.GetResult();
    EXPECT_THAT(journal,
                ElementsAre("data init", "data ready", "ui init", "ui ready", "gameplay init", "gameplay ready"));
}

TEST_F(ServiceLocator, AFailingInitEndsInitServicesWithItsErrorAndTheLaterServicesAreNotInitialised) {
    struct Case {
        const char* what;
        StepService::Failure failure;
        std::string message;
    };
    for (const Case& c : {Case{"thrown by Init", StepService::Failure::Thrown, "data cannot start"},
                          Case{"carried by its task", StepService::Failure::Carried, "data failed to load"}}) {
        SCOPED_TRACE(c.what);
        // Both cases write to the fixture's journal, so entries of the first would otherwise show
        // up in the second.
        journal.clear();
        TestLocator fresh;
        fresh.AddService<IFirst>(Make("data", 10, c.failure));
        fresh.AddService<ISecond>(Make("ui"));
        fresh.AddService<IThird>(Make("gameplay"));

        Task<> init = fresh.InitServices();
        RunUntil([&] { return init.IsCompleted(); });
        // Both kinds of failure must arrive through the task, even the one thrown directly by
        // Init. The assertion also guards the try block below, which would pass silently if
        // GetResult did not throw.
        ASSERT_TRUE(init.IsFaulted());
        try {
            init.GetResult();
        } catch (const engine::InvalidOperationException& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_THAT(journal, ElementsAre("data init"));
    }
}

TEST_F(ServiceLocator, DisposeVisitsTheServicesInOrderAndLeavesThemFindable) {
    auto data = Make("data");
    locator.AddService<IFirst>(data);
    locator.AddService<ISecond>(Make("ui"));
    locator.AddService<IThird>(Make("gameplay"));

    locator.Dispose();
    EXPECT_THAT(journal, ElementsAre("data dispose", "ui dispose", "gameplay dispose"));
    EXPECT_EQ(&locator.GetService<IFirst>(), static_cast<IFirst*>(data.get()));
    EXPECT_EQ(locator.ServiceCount(), 3u);
}

TEST_F(ServiceLocator, AFailingDisposeEndsDispose) {
    locator.AddService<IFirst>(Make("data"));
    locator.AddService<ISecond>(Make("ui", 0, StepService::Failure::InDispose));
    locator.AddService<IThird>(Make("gameplay"));

    EXPECT_THROW(locator.Dispose(), engine::InvalidOperationException);
    // The failing service writes its entry before it throws, so "ui dispose" is present, while
    // "gameplay" is never reached.
    EXPECT_THAT(journal, ElementsAre("data dispose", "ui dispose"));
}

// ---- GameClient ------------------------------------------------------------------------

// A game client with test services in place of the game's.
class TestClient : public Managers::GameClient {
public:
    // Registers under IFirst, a key the game's own locator lacks, so finding it shows which
    // locator is installed.
    explicit TestClient(std::shared_ptr<StepService> service) : GameClient(WithoutServices{}) {
        AddService<IFirst>(std::move(service));
    }
};

using GameClientTest = ServiceLocator;

TEST_F(GameClientTest, InstanceIsCreatedOnceAndHoldsTheGameServices) {
    // Must come before the first Instance call, which creates the client; asking Exists does not.
    EXPECT_FALSE(Managers::GameClient::Exists());
    Managers::GameClient& client = Managers::GameClient::Instance();
    EXPECT_EQ(&Managers::GameClient::Instance(), &client);
    EXPECT_EQ(&Managers::GameClient::Get<Managers::Interfaces::IUIManager>(),
              &client.GetService<Managers::Interfaces::IUIManager>());
    EXPECT_NE(dynamic_cast<Managers::GameDataManager*>(
                  &Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()),
              nullptr);
    EXPECT_NE(dynamic_cast<Managers::UIManager*>(&Managers::GameClient::Get<Managers::Interfaces::IUIManager>()),
              nullptr);
}

TEST_F(GameClientTest, TheDataManagerIsInitialisedBeforeTheUIManager) {
    engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                      "assets");
    Content::RegisterAll(engine());
    // Without an entry component the UI manager has no canvas to take: its Init fails, after
    // the data manager has loaded the configuration assets.
    Task<> init = Managers::GameClient::Instance().InitServices();
    RunUntil([&] { return init.IsCompleted(); });
    ASSERT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.GetResult(), engine::NullReferenceException);
    // A loaded asset proves that the data manager's start had run before the UI manager's failed.
    // In the reverse order the failure would have ended InitServices before anything was loaded.
    EXPECT_NE(Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>(),
              nullptr);
}

TEST_F(GameClientTest, TheLocatorGoesWithItsEngine) {
    Managers::GameClient::Install(std::make_unique<TestClient>(Make("test")));
    EXPECT_NO_THROW((void)Managers::GameClient::Get<IFirst>());
    ResetEngine();
    // Checked before the next Get, because that call creates a new locator.
    EXPECT_FALSE(Managers::GameClient::Exists());
    EXPECT_THROW((void)Managers::GameClient::Get<IFirst>(), engine::KeyNotFoundException)
        << "a new run makes the game's own locator";
}

TEST_F(GameClientTest, InstallNeedsARunWithoutALocator) {
    (void)Managers::GameClient::Instance();
    EXPECT_THROW(Managers::GameClient::Install(std::make_unique<TestClient>(Make("late"))),
                 engine::InvalidOperationException);
    // A locator is already present here, yet the error is the one for a null argument, so that
    // check comes first.
    EXPECT_THROW(Managers::GameClient::Install(nullptr), engine::ArgumentNullException);
}

} // namespace ServiceLocatorTests
