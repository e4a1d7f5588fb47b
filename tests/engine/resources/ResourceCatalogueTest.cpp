/*
 * Checks how the resource catalogue registers, loads, instantiates and releases resources by key.
 * A load returns a request that stays pending for a set number of frames, then holds a result or
 * rethrows its error, so most tests make requests, run frames and then inspect them. The fixture
 * points the current engine's catalogue at a temporary folder and registers one asset, "Balance",
 * and one prefab, "Sword", which the tests share. Small helper components record what they see in
 * Awake and Update, which exposes the order of building and completion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Has an AssetTraits specialisation below, so it can be registered without passing a parse
// function.
struct Balance {
    int coins = 0;
    std::string name;
};

// Has no AssetTraits specialisation, so registering it takes a parse function. It also serves as
// the wrong type to ask for when a key holds a Balance.
struct Tuning {
    float speed = 0;
};

} // namespace

// A specialisation has to live in the template's own namespace, which is why the unnamed namespace
// is closed around it.
template <>
struct engine::AssetTraits<Balance> {
    // Both at() and get() throw, on a missing field and on a value of the wrong type. The
    // catalogue turns such errors into a FormatException on the request.
    static Balance FromJson(const nlohmann::ordered_json& j) {
        return {j.at("Coins").get<int>(), j.at("Name").get<std::string>()};
    }
};

namespace {

// Remembers in Awake what the builder had set up around it.
class Probe : public engine::Component {
public:
    int power = 0;
    // Starts at -1 so that an Awake that never ran differs from one that ran too early and saw the
    // default power of 0.
    int powerAtAwake = -1;
    bool childAtAwake = false;

protected:
    void Awake() override {
        powerAtAwake = power;
        childAtAwake = transform().childCount() == 1;
    }
};

// The asset folder is a member, so it exists before the constructor body uses its path.
class ResourceCatalogueTest : public testsupport::EngineTest {
protected:
    ResourceCatalogueTest() {
        catalogue().SetAssetRoot(assets.path());
        // The order in this builder matters: the probe is added before the child exists and before
        // power is set. If Awake ran inside AddComponent, the probe would see power 0 and no
        // child.
        catalogue().RegisterPrefab("Sword", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = w.CreateGameObject("Sword", parent);
            root.transform().SetLocalPosition({1, 2, 3});
            root.transform().SetLocalEulerAngles({0, 90, 0});
            auto& probe = root.AddComponent<Probe>();
            w.CreateGameObject("Blade", &root.transform());
            probe.power = 7;
            return root;
        });
        Write("Balance.json", R"({"Coins": 40, "Name": "start"})");
        // With no path given, the file is the key plus ".json", here Balance.json under the asset
        // root.
        catalogue().RegisterAsset<Balance>("Balance");
    }

    // Looks the catalogue up on each call, because replacing the engine also replaces its
    // catalogue.
    engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }

    // Creates missing subfolders first, as an ofstream does not. The stream is a temporary, so the
    // text is flushed and the file closed by the end of the statement.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((assets.path() / file).parent_path());
        std::ofstream(assets.path() / file) << text;
    }

    testsupport::TempDir assets;
};

TEST_F(ResourceCatalogueTest, AssetIsParsedIntoItsTypeAfterOneFrame) {
    auto request = catalogue().LoadAssetAsync<Balance>("Balance");
    // With the default count of one frame the request is still pending here, and asking for its
    // result early throws instead of waiting.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->framesToComplete(), 1);
    EXPECT_THROW(request->Result(), engine::InvalidOperationException);
    RunFrames(1);
    ASSERT_TRUE(request->succeeded());
    ASSERT_NE(request->Result(), nullptr);
    EXPECT_EQ(request->Result()->coins, 40);
    EXPECT_EQ(request->Result()->name, "start");
    // Every load hands out an object of its own.
    auto again = catalogue().LoadAssetAsync<Balance>("Balance");
    RunFrames(1);
    EXPECT_NE(again->Result(), request->Result());
}

TEST_F(ResourceCatalogueTest, AssetCanBeParsedByAGivenFunction) {
    Write("tuning/Player.json", R"({"Speed": 2.5})");
    catalogue().RegisterAsset<Tuning>("PlayerTuning", "tuning/Player.json", [](const nlohmann::ordered_json& j) {
        return Tuning{j.at("Speed").get<float>()};
    });
    // With a count of 0 the load finishes inside the call, so no frame has to run before the
    // result is read.
    catalogue().SetCompletionFrames(0);
    auto request = catalogue().LoadAssetAsync<Tuning>("PlayerTuning");
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->Result()->speed, 2.5f);
}

TEST_F(ResourceCatalogueTest, MissingKeyOrWrongTypeGivesNothingForEveryLoadForm) {
    // Keys match exactly: another case, a trailing space and an empty key are all unknown.
    for (const std::string key : {"Shield", "sword", "Sword ", ""}) {
        auto locations = catalogue().LoadResourceLocationsAsync({key});
        auto asset = catalogue().LoadAssetAsync<Balance>(key);
        auto prefab = catalogue().LoadAssetAsync<engine::Prefab>(key);
        auto instance = catalogue().InstantiateAsync(key, nullptr);
        RunFrames(1);
        // An unknown key is not a failure. The request succeeds with an empty list, a null pointer
        // or an empty reference, so callers must check the result as well as succeeded().
        EXPECT_TRUE(locations->succeeded() && locations->Result().empty()) << key;
        EXPECT_TRUE(asset->succeeded() && asset->Result() == nullptr) << key;
        EXPECT_TRUE(prefab->succeeded() && prefab->Result() == nullptr) << key;
        EXPECT_TRUE(instance->succeeded() && !instance->Result()) << key;
    }
    // Known keys asked for as the wrong kind or type.
    auto prefabAsAsset = catalogue().LoadAssetAsync<Balance>("Sword");
    auto assetAsPrefab = catalogue().LoadAssetAsync<engine::Prefab>("Balance");
    auto assetAsOtherType = catalogue().LoadAssetAsync<Tuning>("Balance");
    // Only a prefab can be instantiated; an asset's key gives an empty reference.
    auto instantiatedAsset = catalogue().InstantiateAsync("Balance", nullptr);
    RunFrames(1);
    EXPECT_EQ(prefabAsAsset->Result(), nullptr);
    EXPECT_EQ(assetAsPrefab->Result(), nullptr);
    EXPECT_EQ(assetAsOtherType->Result(), nullptr);
    EXPECT_FALSE(instantiatedAsset->Result());
    // Misses are silent and leave no half-made objects in the world.
    EXPECT_TRUE(LogEntries().empty());
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(ResourceCatalogueTest, LocationsAreTheUnionOfTheKeys) {
    // Four keys give two locations: "Unknown" is dropped and the second "Balance" adds nothing.
    // The list follows the order in which the keys were first named.
    auto request = catalogue().LoadResourceLocationsAsync({"Balance", "Unknown", "Sword", "Balance"});
    RunFrames(1);
    const auto& list = request->Result();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, "Balance");
    EXPECT_EQ(list[0].kind, engine::ResourceKind::Asset);
    EXPECT_EQ(list[0].type, std::type_index(typeid(Balance)));
    EXPECT_EQ(list[0].file, std::filesystem::path("Balance.json"));
    EXPECT_EQ(list[1].key, "Sword");
    EXPECT_EQ(list[1].kind, engine::ResourceKind::Prefab);

    // Loading from a location is loading its key.
    auto asset = catalogue().LoadAssetAsync<Balance>(list[0]);
    auto instance = catalogue().InstantiateAsync(list[1], nullptr);
    RunFrames(1);
    EXPECT_EQ(asset->Result()->coins, 40);
    EXPECT_TRUE(instance->Result());

    auto none = catalogue().LoadResourceLocationsAsync({});
    RunFrames(1);
    EXPECT_TRUE(none->Result().empty());
}

TEST_F(ResourceCatalogueTest, AssetFileFaultsFailTheRequestWithoutLogging) {
    // The text ends inside the object, so parsing itself fails; WrongField below is valid JSON and
    // fails later, in FromJson.
    Write("Broken.json", R"({"Coins": 40,)");
    catalogue().RegisterAsset<Balance>("Broken");
    Write("WrongField.json", R"({"Coins": "many", "Name": "x"})");
    catalogue().RegisterAsset<Balance>("WrongField");
    // Registering does not need the file to exist; the fault shows up when the asset is loaded.
    catalogue().RegisterAsset<Balance>("Absent");
    auto broken = catalogue().LoadAssetAsync<Balance>("Broken");
    auto wrongField = catalogue().LoadAssetAsync<Balance>("WrongField");
    auto absent = catalogue().LoadAssetAsync<Balance>("Absent");
    int completions = 0;
    broken->Completed += [&] { ++completions; };
    // The requests finish in the first frame. The second would expose a Completed event raised
    // twice for the same failure.
    RunFrames(2);
    EXPECT_EQ(completions, 1);
    for (const auto* request : {broken.get(), wrongField.get()}) {
        ASSERT_TRUE(request->isDone());
        EXPECT_FALSE(request->succeeded());
        EXPECT_THROW(request->Result(), engine::FormatException);
    }
    // Result() has already thrown once above and must throw again on each call; this time the
    // message is checked for the key and the file.
    try {
        broken->Result();
    } catch (const engine::FormatException& e) {
        EXPECT_THAT(e.what(), HasSubstr("The asset 'Broken' in '"));
        EXPECT_THAT(e.what(), HasSubstr("Broken.json' is not valid: "));
    }
    EXPECT_THROW(absent->Result(), engine::IOException);
    EXPECT_TRUE(LogEntries().empty());
}

TEST_F(ResourceCatalogueTest, InstanceIsBuiltWholeBeforeAwakeAndPlacedByItsLocalPose) {
    auto& parent = world().CreateGameObject("Rack");
    // The moved and turned parent tells a local pose from a world pose. Were (1, 2, 3) kept as a
    // world position, the local position here would be about (99, 2, -3).
    parent.transform().SetPosition({100, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 180, 0});
    auto request = catalogue().InstantiateAsync("Sword", &parent.transform());
    RunFrames(1);
    engine::GameObject* sword = request->Result().Get();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->transform().parent(), &parent.transform());
    EXPECT_EQ(sword->transform().localPosition(), glm::vec3(1, 2, 3));
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(sword->transform().localRotation(), expected)), 1.0f, 1e-5);
    auto* probe = sword->GetComponent<Probe>();
    EXPECT_EQ(probe->powerAtAwake, 7);
    EXPECT_TRUE(probe->childAtAwake);
    EXPECT_TRUE(catalogue().IsTrackedInstance(*sword));
}

TEST_F(ResourceCatalogueTest, BuilderThatIgnoresTheParentIsStillPlacedUnderIt) {
    // This builder leaves its root without a parent, so the catalogue has to attach it. The local
    // position must stay 5; keeping the world position under a parent at 10 would give -5.
    catalogue().RegisterPrefab("Loose", [](engine::World& w, engine::Transform*) -> engine::GameObject& {
        auto& root = w.CreateGameObject("Loose");
        root.transform().SetLocalPosition({5, 0, 0});
        return root;
    });
    auto& parent = world().CreateGameObject("Holder");
    parent.transform().SetPosition({10, 0, 0});
    auto request = catalogue().InstantiateAsync("Loose", &parent.transform());
    RunFrames(1);
    EXPECT_EQ(request->Result()->transform().parent(), &parent.transform());
    EXPECT_EQ(request->Result()->transform().localPosition(), glm::vec3(5, 0, 0));
}

// When the parent is lost, relative to the request: before it is made, or between the request and
// its completion.
enum class ParentState { None, Alive, DestroyedBefore, DestroyedInFlight };
enum class Expect { Parent, Holder, SceneRoot };

struct ParentCase {
    const char* what;
    ParentState parent;
    bool holderAlive;
    Expect expected;
};

TEST_F(ResourceCatalogueTest, InstanceGoesUnderTheParentElseTheRootHolderElseTheScene) {
    const ParentCase cases[] = {
        {"live parent", ParentState::Alive, true, Expect::Parent},
        {"no parent", ParentState::None, true, Expect::Holder},
        {"parent destroyed before the request", ParentState::DestroyedBefore, true, Expect::Holder},
        {"parent destroyed while in flight", ParentState::DestroyedInFlight, true, Expect::Holder},
        {"no parent and no holder", ParentState::None, false, Expect::SceneRoot},
        {"parent and holder both gone", ParentState::DestroyedInFlight, false, Expect::SceneRoot},
    };
    // Two frames leave a gap between request and completion in which a case can destroy the parent
    // or the holder.
    catalogue().SetCompletionFrames(2);
    for (const auto& c : cases) {
        engine::Ref<engine::GameObject> holder(world().CreateGameObject("[ParentlessPool]"));
        engine::Ref<engine::GameObject> parent(world().CreateGameObject("Parent"));
        // These references turn empty once their object is destroyed, so they can be passed on and
        // read later without a dangling pointer.
        const engine::Ref<engine::Transform> parentHandle(&parent->transform());
        const engine::Ref<engine::Transform> holderHandle(&holder->transform());
        if (c.parent == ParentState::DestroyedBefore) {
            engine::Destroy(parent.Get());
            // Destroy only queues the object; the frame has to end before the handle is empty.
            RunFrames(1);
            ASSERT_FALSE(parentHandle);
        }
        auto request = c.parent == ParentState::None
                           ? catalogue().InstantiateAsync("Sword", nullptr, holderHandle)
                           : catalogue().InstantiateAsync("Sword", parentHandle, holderHandle);
        RunFrames(1);
        // Queued after the first of the two frames, so the object goes in the same frame in which
        // the request completes.
        if (c.parent == ParentState::DestroyedInFlight) engine::Destroy(parent.Get());
        if (!c.holderAlive) engine::Destroy(holder.Get());
        RunFrames(1);
        engine::GameObject* sword = request->Result().Get();
        ASSERT_NE(sword, nullptr) << c.what;
        engine::Transform* placedUnder = sword->transform().parent();
        switch (c.expected) {
        case Expect::Parent:
            EXPECT_EQ(placedUnder, parentHandle.Get()) << c.what;
            break;
        case Expect::Holder:
            EXPECT_EQ(placedUnder, holderHandle.Get()) << c.what;
            break;
        case Expect::SceneRoot:
            EXPECT_EQ(placedUnder, nullptr) << c.what;
            break;
        }
        // Guards the Holder and Parent cases: if the handle and the actual parent were both null,
        // the comparison above would pass. Here a null parent is accepted for SceneRoot alone.
        EXPECT_NE(placedUnder == nullptr, c.expected != Expect::SceneRoot) << c.what;
        EXPECT_EQ(sword->transform().localPosition(), glm::vec3(1, 2, 3)) << c.what;
        // Destroying the roots takes their children along, and the frame that follows carries it
        // out, so the next case starts with an empty world.
        for (auto* go : world().RootObjects()) engine::Destroy(go);
        RunFrames(1);
    }
}

TEST_F(ResourceCatalogueTest, LoadsInFlightCompleteInTheConfiguredOrder) {
    catalogue().RegisterPrefab("Shield", [](engine::World& w, engine::Transform* p) -> engine::GameObject& {
        return w.CreateGameObject("Shield", p);
    });
    catalogue().SetCompletionFrames("Sword", 3);
    catalogue().SetCompletionFrames("Balance", 1);
    // Setting the default afterwards must not overwrite the counts of single keys: Sword stays at
    // 3 and Balance at 1, while Shield takes 2.
    catalogue().SetCompletionFrames(2);
    EXPECT_EQ(catalogue().CompletionFramesOf("Shield"), 2);
    std::vector<std::pair<std::string, std::int64_t>> arrivals;
    auto note = [&](std::string what) {
        // The inner lambda copies the text, since it runs long after this call has returned, but
        // refers to the shared list of arrivals.
        return [&arrivals, what] { arrivals.emplace_back(what, engine::Time::frameCount()); };
    };
    auto sword = catalogue().InstantiateAsync("Sword", nullptr);
    auto shieldFirst = catalogue().InstantiateAsync("Shield", nullptr);
    auto balance = catalogue().LoadAssetAsync<Balance>("Balance");
    auto locations = catalogue().LoadResourceLocationsAsync({"Shield"});
    sword->Completed += note("sword");
    shieldFirst->Completed += note("shield");
    balance->Completed += note("balance");
    locations->Completed += note("locations");
    EXPECT_EQ(catalogue().pendingCount(), 4u);
    RunFrames(3);
    // Fewer frames come first, whatever the order of the calls: Sword was requested first and
    // arrives last. Shield and the locations are both due in frame 2 and keep the order of their
    // requests.
    EXPECT_THAT(arrivals, ElementsAre(std::pair<std::string, std::int64_t>{"balance", 1},
                                      std::pair<std::string, std::int64_t>{"shield", 2},
                                      std::pair<std::string, std::int64_t>{"locations", 2},
                                      std::pair<std::string, std::int64_t>{"sword", 3}));
    EXPECT_EQ(catalogue().pendingCount(), 0u);

    // Clearing the key's own count falls back to the default.
    catalogue().ClearCompletionFrames("Sword");
    EXPECT_EQ(catalogue().CompletionFramesOf("Sword"), 2);
    EXPECT_THROW(catalogue().SetCompletionFrames(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(catalogue().SetCompletionFrames("Sword", -1), engine::ArgumentOutOfRangeException);
}

// Requests an instance during Update and records the frame it arrives in.
class Requester : public engine::Component {
public:
    std::shared_ptr<engine::ResourceRequest<engine::Ref<engine::GameObject>>> request;
    // Both stay -1 until the request is made and until it arrives.
    std::int64_t requestedIn = -1, arrivedIn = -1;

protected:
    void Update() override {
        // Makes one request only; later updates leave it alone.
        if (request) return;
        requestedIn = engine::Time::frameCount();
        request = engine::ResourceCatalogue::Current().InstantiateAsync("Sword", nullptr);
        request->Completed += [this] { arrivedIn = engine::Time::frameCount(); };
    }
};

TEST_F(ResourceCatalogueTest, RequestMadeInAFrameCompletesAtTheEndOfTheNext) {
    auto& requester = world().CreateGameObject("Requester").AddComponent<Requester>();
    // The request is made in frame 1 with a count of 1, yet the end of that same frame does not
    // complete it. It arrives in frame 2.
    RunFrames(1);
    EXPECT_EQ(requester.requestedIn, 1);
    EXPECT_FALSE(requester.request->isDone());
    RunFrames(1);
    EXPECT_EQ(requester.arrivedIn, 2);
}

TEST_F(ResourceCatalogueTest, ZeroFramesCompletesInsideTheCall) {
    catalogue().SetCompletionFrames(0);
    auto request = catalogue().InstantiateAsync("Sword", nullptr);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->framesToComplete(), 0);
    EXPECT_TRUE(request->Result());
    EXPECT_EQ(catalogue().pendingCount(), 0u);
}

// A parent whose tree is queued for destruction dies at the end of the frame: an instance
// placed under it would go with it, so the root holder takes it instead.
TEST_F(ResourceCatalogueTest, ParentInATreeQueuedForDestructionIsPassedOver) {
    catalogue().SetCompletionFrames(0);
    engine::GameObject& holder = world().CreateGameObject("[ParentlessPool]");
    engine::GameObject& doomed = world().CreateGameObject("Doomed");
    engine::GameObject& parent = world().CreateGameObject("Parent", &doomed.transform());
    // The destruction is only queued, so the parent's reference is still valid when the request is
    // made. The catalogue has to look at the parent's ancestors to see that it is going.
    engine::Destroy(doomed);
    auto request = catalogue().InstantiateAsync("Sword", engine::Ref<engine::Transform>(&parent.transform()),
                                                engine::Ref<engine::Transform>(&holder.transform()));
    ASSERT_TRUE(request->Result());
    EXPECT_EQ(request->Result()->transform().parent(), &holder.transform());
    RunFrames(1);
    EXPECT_TRUE(request->Result()) << "the instance outlives the tree that was going";
}

TEST_F(ResourceCatalogueTest, ThrowingSubscriberIsLoggedAndTheRequestStillCompletes) {
    auto request = catalogue().LoadAssetAsync<Balance>("Balance");
    request->Completed += [] { throw std::runtime_error("continuation failed"); };
    // Requested after the one whose subscriber throws and due in the same frame, it shows that the
    // exception does not stop the remaining requests.
    auto other = catalogue().LoadAssetAsync<Balance>("Balance");
    RunFrames(1);
    EXPECT_TRUE(request->succeeded());
    EXPECT_TRUE(other->succeeded());
    EXPECT_THAT(Errors(), ElementsAre("continuation failed"));
}

TEST_F(ResourceCatalogueTest, ReleaseDestroysOnlyInstancesTheCatalogueMade) {
    catalogue().SetCompletionFrames(0);
    // The request is gone after this statement, but the instance belongs to the world and the
    // reference stays valid.
    engine::GameObject& sword = *catalogue().InstantiateAsync("Sword", nullptr)->Result();
    engine::GameObject& blade = sword.transform().GetChild(0).gameObject();
    auto prefab = catalogue().LoadAssetAsync<engine::Prefab>("Sword")->Result();
    ASSERT_NE(prefab, nullptr);
    // Instantiating through the prefab also finishes building before Awake, but the catalogue does
    // not track the copy, so it won't release it.
    engine::GameObject& copy = prefab->Instantiate(nullptr);
    EXPECT_EQ(copy.GetComponent<Probe>()->powerAtAwake, 7);
    engine::GameObject& plain = world().CreateGameObject("Plain");

    EXPECT_FALSE(catalogue().ReleaseInstance(blade));
    EXPECT_FALSE(catalogue().ReleaseInstance(copy));
    EXPECT_FALSE(catalogue().ReleaseInstance(plain));
    EXPECT_FALSE(catalogue().ReleaseInstance(nullptr));
    engine::Ref<engine::GameObject> swordRef(sword);
    EXPECT_TRUE(catalogue().ReleaseInstance(sword));
    EXPECT_TRUE(swordRef); // destroyed at the end of the frame
    // Tracking ends with the first release, so a second one returns false even though the object
    // still exists until the frame ends.
    EXPECT_FALSE(catalogue().ReleaseInstance(sword));
    RunFrames(1);
    EXPECT_FALSE(swordRef);
    EXPECT_EQ(world().objectCount(), 3u); // the copy with its blade, and the plain object
}

TEST_F(ResourceCatalogueTest, InitializationChecksTheAssetFiles) {
    auto ok = catalogue().InitializeAsync();
    RunFrames(1);
    EXPECT_TRUE(ok->succeeded());
    EXPECT_TRUE(ok->Result());

    // No such file is written, so initialization has to find the gap without the asset being
    // loaded.
    catalogue().RegisterAsset<Balance>("Missing", "nested/Missing.json");
    auto failed = catalogue().InitializeAsync();
    RunFrames(1);
    ASSERT_TRUE(failed->isDone());
    try {
        failed->Result();
        // Without this the test would pass if Result() did not throw.
        ADD_FAILURE() << "no error";
    } catch (const engine::IOException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Missing resource files: 'Missing' ("));
        EXPECT_THAT(e.what(), HasSubstr("Missing.json)"));
    }
}

TEST_F(ResourceCatalogueTest, RegistrationRejectsBadKeysAndPaths) {
    using engine::ArgumentException;
    EXPECT_THROW(catalogue().RegisterAsset<Balance>("Balance"), engine::DuplicateKeyException);
    // Assets and prefabs share one set of keys, so a prefab can't take an asset's key.
    EXPECT_THROW(catalogue().RegisterPrefab("Balance",
                                            [](engine::World& w, engine::Transform* p) -> engine::GameObject& {
                                                return w.CreateGameObject("x", p);
                                            }),
                 engine::DuplicateKeyException);
    EXPECT_THROW(catalogue().RegisterAsset<Balance>(""), ArgumentException);
    EXPECT_THROW(catalogue().RegisterAsset<Balance>("Up", "../outside.json"), ArgumentException);
    // Starts inside the root but climbs out of it: a/../../outside.json normalises to
    // ../outside.json. Checking only the first part of the path would let it through.
    EXPECT_THROW(catalogue().RegisterAsset<Balance>("Deep", "a/../../outside.json"), ArgumentException);
    EXPECT_THROW(catalogue().RegisterAsset<Balance>("Abs", "/etc/passwd"), ArgumentException);
    EXPECT_THROW(catalogue().RegisterPrefab("Empty", nullptr), engine::ArgumentNullException);
    // A rejected registration leaves no entry behind.
    EXPECT_FALSE(catalogue().Contains("Up"));
    EXPECT_TRUE(catalogue().Contains("Sword"));
}

TEST_F(ResourceCatalogueTest, BuiltinResourcesLoadByPathAtOnce) {
    Write("UlmokSDK/Settings.json", R"({"Coins": 3, "Name": "sdk"})");
    catalogue().RegisterBuiltin<Balance>("UlmokSDK/Settings");
    // Returns the object itself, not a request, so no frame is run. An unknown path or another
    // type gives null.
    auto settings = catalogue().LoadBuiltin<Balance>("UlmokSDK/Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->name, "sdk");
    EXPECT_EQ(catalogue().LoadBuiltin<Balance>("UlmokSDK/Other"), nullptr);
    EXPECT_EQ(catalogue().LoadBuiltin<Tuning>("UlmokSDK/Settings"), nullptr);
    // Built-in paths are not catalogue keys.
    EXPECT_FALSE(catalogue().Contains("UlmokSDK/Settings"));
    // The changed file shows up in the next load, so each load reads the file afresh; broken text
    // throws straight from the call.
    Write("UlmokSDK/Settings.json", "not json");
    EXPECT_THROW(catalogue().LoadBuiltin<Balance>("UlmokSDK/Settings"), engine::FormatException);
}

TEST_F(ResourceCatalogueTest, PendingRequestsAreDroppedWithTheEngine) {
    auto request = catalogue().InstantiateAsync("Sword", nullptr);
    ResetEngine();
    // The test's own pointer keeps the request alive after its engine is gone, but it stays
    // unfinished, so code waiting on it can't count on Completed.
    EXPECT_FALSE(request->isDone());
    // The new engine has a catalogue of its own.
    EXPECT_FALSE(engine::ResourceCatalogue::Current().Contains("Sword"));
}

} // namespace
