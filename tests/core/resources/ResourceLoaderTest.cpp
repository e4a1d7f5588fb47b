/*
 * Checks loading prefabs by key and joining a view component to its presenter. Loader calls give
 * tasks, so the tests run the engine until a task completes and then take its result or its
 * exception. For a pair, the location comes from the view's Prefab, the object is made, the view
 * is bound and initialised, and only then do the presenter's own constructor steps run.
 * Destruction can start from either side and reaches the presenter's OnDestroy once. Instances
 * without a live parent are placed under a root that the loader's Init creates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/resources/ResourceLoader.h"
#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::NamePrefabAddressable;
using Tools::ResourceLoader;

// A view/presenter pair for the tests.
class TestPresenter;
class TestView : public General::SimplePresenterView<TestPresenter, TestView> {
public:
    static constexpr Tools::PrefabInfo Prefab{NamePrefabAddressable::InGameSquarePage};
    int inits = 0;
    bool presenterSetAtInit = false;
    void Init() override {
        ++inits;
        // Noted during Init, because a check made after loading could not tell whether the binding
        // came before or after this call.
        presenterSetAtInit = HasPresenter();
    }
};
class TestPresenter : public General::SimplePresenter<TestPresenter, TestView> {
public:
    // The base constructor finishes before this member is initialised, so a copied value of 1
    // proves that the view's Init had already run by then.
    explicit TestPresenter(TestView& view) : SimplePresenter(view), viewInitsSeenByConstructor(view.inits) {}
    int viewInitsSeenByConstructor;
    int onDestroyCalls = 0;
    void OnDestroy() override {
        ++onDestroyCalls;
        // The override replaces the base step, so it calls it explicitly to keep the normal
        // teardown in the tested path.
        SimplePresenter::OnDestroy();
    }
};

// A presenter with an extra constructor argument.
class ArgPresenter;
class ArgView : public General::SimplePresenterView<ArgPresenter, ArgView> {
public:
    static constexpr Tools::PrefabInfo Prefab{"ArgView"};
    void Init() override {}
};
class ArgPresenter : public General::SimplePresenter<ArgPresenter, ArgView> {
public:
    using ConstructorArgs = std::tuple<int>;
    // ConstructorArgs lists the types that follow the view. The loader receives the values as
    // std::any, and each must hold its listed type.
    ArgPresenter(ArgView& view, int number) : SimplePresenter(view), value(number) {}
    int value;
};

// Has no Prefab member, so no location can be worked out for it.
class NoPrefabView : public engine::Component {};

// A page pair: the page view keeps its rect transform in the base Init.
class PagePresenter;
// Does not override Init, so the base version runs and stores the rect transform.
class PageView : public General::SimpleUIPresenterView<PagePresenter, PageView> {
public:
    static constexpr Tools::PrefabInfo Prefab{"Page"};
};
class PagePresenter : public General::SimpleUIPresenter<PagePresenter, PageView> {
public:
    // Read after the base constructor, like the count in TestPresenter: the pointer is set only if
    // the view's Init came first.
    explicit PagePresenter(PageView& view) : SimpleUIPresenter(view), rectSeenByConstructor(view.rectTransform()) {}
    engine::RectTransform* rectSeenByConstructor;
};

// A view type that the "Plain" template does not carry.
struct Missing : General::SimplePresenterView<TestPresenter, Missing> {
    static constexpr Tools::PrefabInfo Prefab{"Plain"};
    void Init() override {}
};

class ResourceLoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        auto& catalogue = engine::ResourceCatalogue::Current();
        // The key equals the name of the enum member in TestView's Prefab. The object itself is
        // called "SquarePage", so the key and the object's name are independent.
        catalogue.RegisterPrefab("InGameSquarePage",
                                 [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
                                     auto& go = w.CreateGameObject("SquarePage", parent);
                                     go.AddComponent<TestView>();
                                     return go;
                                 });
        catalogue.RegisterPrefab("ArgView", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            auto& go = w.CreateGameObject("ArgView", parent);
            go.AddComponent<ArgView>();
            return go;
        });
        // Made as a UI object because PageView needs a RectTransform to keep.
        catalogue.RegisterPrefab("Page", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            auto& go = engine::CreateUIObject(w, "Page", parent);
            go.AddComponent<PageView>();
            return go;
        });
        catalogue.RegisterPrefab("Plain", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            return w.CreateGameObject("Plain", parent);
        });
        auto init = ResourceLoader::Init();
        RunUntil([&] { return init.IsCompleted(); });
        // The value is not used, but a task holds its exception until GetResult, so a failed Init
        // would surface here and not in some later test step.
        init.GetResult();
    }

    // Runs the engine until the task is done, then hands over its result. An exception stored in
    // the task is thrown from here.
    template <class T>
    T Await(engine::task::Task<T> task) {
        RunUntil([&] { return task.IsCompleted(); });
        return task.GetResult();
    }
};

TEST_F(ResourceLoaderTest, InitMakesTheRootHolder) {
    ASSERT_NE(ResourceLoader::ParentlessPool(), nullptr);
    EXPECT_EQ(ResourceLoader::ParentlessPool()->gameObject().name(), "[ParentlessPool]");
}

TEST_F(ResourceLoaderTest, InstancesWithoutALiveParentGoUnderTheRootHolder) {
    auto& parent = world().CreateGameObject("parent");
    auto& doomed = world().CreateGameObject("doomed");
    // Taken while the object is alive, so that after the frame it is a reference to something
    // destroyed. The loader must treat this like the reference that was never set.
    engine::Ref<engine::Transform> doomedRef(doomed.transform());
    engine::Destroy(doomed);
    RunFrames(1);

    auto underParent = Await(ResourceLoader::Instantiate("Plain", engine::Ref<engine::Transform>(parent.transform())));
    auto noParent = Await(ResourceLoader::Instantiate("Plain", engine::Ref<engine::Transform>()));
    auto deadParent = Await(ResourceLoader::Instantiate("Plain", doomedRef));
    ASSERT_TRUE(underParent && noParent && deadParent);
    EXPECT_EQ(underParent->transform().parent(), &parent.transform());
    EXPECT_EQ(noParent->transform().parent(), ResourceLoader::ParentlessPool());
    EXPECT_EQ(deadParent->transform().parent(), ResourceLoader::ParentlessPool());
}

TEST_F(ResourceLoaderTest, AMissingKeyGivesNothingForEveryFormWithoutALogLine) {
    // The key is what is missing, so an empty local type serves as the asset.
    struct Asset {};
    EXPECT_EQ(Await(ResourceLoader::GetResource<Asset>("NoSuchKey")), nullptr);
    EXPECT_FALSE(Await(ResourceLoader::Instantiate("NoSuchKey", {})));
    EXPECT_FALSE(Await(ResourceLoader::Instantiate<TestView>("NoSuchKey", {})));
    // A miss is silent in all three forms, so the null or empty result is the only sign a caller
    // gets.
    EXPECT_TRUE(LogEntries().empty());
}

struct LocationCase {
    std::optional<std::string_view> suffix;
    std::string expected;
};
// Uses no engine fixture: a location is worked out from the view's static Prefab and the suffix,
// without a catalogue.
class LocationTable : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationTable, SuffixIsAppendedDirectly) {
    EXPECT_EQ(ResourceLoader::GetLocation<TestView>(GetParam().suffix), GetParam().expected);
}
// No separator is put in: "_2" gives "InGameSquarePage_2", so a caller must include the
// underscore. Without a suffix the name stays as declared.
INSTANTIATE_TEST_SUITE_P(Suffixes, LocationTable,
                         ::testing::Values(LocationCase{std::nullopt, "InGameSquarePage"},
                                           LocationCase{std::string_view(""), "InGameSquarePage"},
                                           LocationCase{std::string_view("_2"), "InGameSquarePage_2"}));

TEST(PrefabInfoTest, AKeyMemberGivesItsDeclaredName) {
    constexpr Tools::PrefabInfo info{NamePrefabAddressable::FoldingScreenArena};
    EXPECT_EQ(info.Location(), "FoldingScreenArena");
    // A view without a Prefab is an error and not an empty location.
    EXPECT_THROW(ResourceLoader::GetLocation<NoPrefabView>(""), engine::MissingReferenceException);
}

TEST_F(ResourceLoaderTest, APairIsBornBoundAndTheViewInitRunsBeforeThePresenterConstructorSteps) {
    auto presenter = Await(ResourceLoader::Instantiate<TestPresenter, TestView>({}, ""));
    ASSERT_NE(presenter, nullptr);
    // The loader returns only the presenter, so the view has to be looked up in the world.
    TestView* view = world().FindObjectOfType<TestView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Presenter(), presenter.get());
    EXPECT_TRUE(view->presenterSetAtInit);
    EXPECT_EQ(view->inits, 1);
    // Together with the final count of 1 above, this shows that Init ran exactly once and before
    // the constructor steps.
    EXPECT_EQ(presenter->viewInitsSeenByConstructor, 1);
    EXPECT_EQ(view->transform().parent(), ResourceLoader::ParentlessPool());
}

TEST_F(ResourceLoaderTest, APageViewKeepsItsRectTransformBeforeThePagePresenterConstructorSteps) {
    auto presenter = Await(ResourceLoader::Instantiate<PagePresenter, PageView>({}, ""));
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->rectSeenByConstructor, nullptr);
    EXPECT_EQ(presenter->rectSeenByConstructor,
              world().FindObjectOfType<PageView>()->GetComponent<engine::RectTransform>());
}

TEST_F(ResourceLoaderTest, ExtraArgumentsReachThePresenterAndMismatchesAreConstructionErrors) {
    auto presenter = Await(ResourceLoader::Instantiate<ArgPresenter, ArgView>({}, "", {std::any(7)}));
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->value, 7);
    // The string is not converted to the expected int. The mismatch does not throw from this call:
    // it stays in the task until GetResult.
    auto wrongType = ResourceLoader::Instantiate<ArgPresenter, ArgView>({}, "", {std::any(std::string("x"))});
    RunUntil([&] { return wrongType.IsCompleted(); });
    EXPECT_THROW(wrongType.GetResult(), engine::MissingMethodException);
}

TEST_F(ResourceLoaderTest, APresenterOfAnotherTypeIsAnInvalidCast) {
    // It compiles as a pair with TestView, although TestView's own base names TestPresenter. The
    // conflict therefore appears only at run time, when the two are joined.
    struct Unrelated : General::SimplePresenter<Unrelated, TestView> {
        explicit Unrelated(TestView& v) : SimplePresenter(v) {}
    };
    auto task = ResourceLoader::Instantiate<Unrelated, TestView>({}, "");
    RunUntil([&] { return task.IsCompleted(); });
    EXPECT_THROW(task.GetResult(), engine::InvalidCastException);
}

TEST_F(ResourceLoaderTest, AnInstanceWithoutTheComponentStaysUnreleasedAndGivesNoPresenter) {
    // An empty result does not mean that nothing was made: the object stays in the world and the
    // catalogue goes on tracking it.
    EXPECT_FALSE(Await(ResourceLoader::Instantiate<Missing>("Plain", {})));
    auto* plain = world().Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(engine::ResourceCatalogue::Current().IsTrackedInstance(*plain));
}

TEST_F(ResourceLoaderTest, DestroyingTheViewDirectlyReleasesThroughThePresenter) {
    auto presenter = Await(ResourceLoader::Instantiate<TestPresenter, TestView>({}, ""));
    engine::GameObject& object = world().FindObjectOfType<TestView>()->gameObject();
    // The plain C++ reference must not be used once the object is destroyed, so the check after
    // the frame goes through this one.
    engine::Ref<engine::GameObject> ref(object);
    engine::Destroy(object);
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(presenter->onDestroyCalls, 1);
    // The flag belongs to the presenter's Destroy. Losing the view runs OnDestroy but does not set
    // it.
    EXPECT_FALSE(presenter->IsDestroyed());
    // The view is gone: Destroy only marks the presenter.
    presenter->Destroy();
    EXPECT_TRUE(presenter->IsDestroyed());
    // IsActive asks the view, which no longer exists.
    EXPECT_THROW((void)presenter->IsActive(), engine::MissingReferenceException);
}

TEST_F(ResourceLoaderTest, PresenterDestroyTearsTheViewDownAndReleasesOnce) {
    auto presenter = Await(ResourceLoader::Instantiate<TestPresenter, TestView>({}, ""));
    engine::Ref<engine::GameObject> ref(world().FindObjectOfType<TestView>()->gameObject());
    presenter->Destroy();
    // The presenter is marked at once, while the view's object disappears only with the next
    // frame.
    EXPECT_TRUE(presenter->IsDestroyed());
    RunFrames(1);
    EXPECT_FALSE(ref);
    // Both the presenter's Destroy and the end of the view lead towards OnDestroy, yet it must run
    // only once.
    EXPECT_EQ(presenter->onDestroyCalls, 1);
    // Releasing an object that the catalogue did not make is refused with false, not with an
    // exception.
    EXPECT_FALSE(ResourceLoader::ReleaseInstance(world().CreateGameObject("not made by the catalogue")));
}

TEST_F(ResourceLoaderTest, AViewDestroyedBeforeBindingDoesNothing) {
    // This form makes the view alone, so when it is destroyed there is no presenter to notify.
    auto view = Await(ResourceLoader::Instantiate<TestView>("InGameSquarePage", {}));
    ASSERT_TRUE(view);
    engine::Destroy(view->gameObject());
    RunFrames(1);
    EXPECT_FALSE(view);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceLoaderTest, PresenterOperationsReachTheView) {
    auto presenter = Await(ResourceLoader::Instantiate<TestPresenter, TestView>({}, ""));
    TestView* view = world().FindObjectOfType<TestView>();
    auto& parent = world().CreateGameObject("parent");
    parent.transform().SetPosition({5, 0, 0});
    // The view keeps its local position, so its world x becomes the parent's 5, and the later move
    // by 1 gives 6. Keeping the world pose would have left x where it was.
    presenter->SetParent(&parent.transform());
    EXPECT_NEAR(view->transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(view->transform().parent(), &parent.transform());
    presenter->Translate({1, 0, 0});
    EXPECT_NEAR(view->transform().position().x, 6.0f, 1e-4f) << "parented without keeping the world pose, then moved";
    presenter->SetActive(false);
    EXPECT_FALSE(presenter->IsActive());
}

} // namespace
