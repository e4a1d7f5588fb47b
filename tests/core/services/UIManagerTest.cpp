/*
 * Checks which elements a UIManager shows, hides and resets, and in what order, by letting test
 * pages and popups write their calls into one list of strings. The fixture registers their prefabs
 * and waits for the resource loader, then a test hands a table of rows to Start, which runs the
 * manager's Init to its end. Take returns the calls so far and empties the list, so a test calls
 * it after the setup to drop what Init recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/UIManager.h"
#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"
#include "support/PrefabBuilders.h"

namespace {

using Enumerators::NamePrefabAddressable;
using Managers::UIManager;
using Managers::UIRow;
using ::testing::ElementsAre;

// Points to the list of the running fixture, because the engine creates the elements and they have
// no link to the test. While it is null, Note drops the call.
std::vector<std::string>* g_calls = nullptr;
void Note(const std::string& what) {
    if (g_calls) g_calls->push_back(what);
}

// Pages: presenter/view pairs that implement IUIElement and record what they are asked.
template <int N>
class PagePresenter;
// The prefab name must match a key registered in SetUp: 0 gives the arena page, and another number
// gives the square page.
template <int N>
class PageView : public General::SimpleUIPresenterView<PagePresenter<N>, PageView<N>> {
public:
    static constexpr Tools::PrefabInfo Prefab{N == 0 ? "TestArenaPage" : "TestSquarePage"};
};
template <int N>
class PagePresenter : public General::SimpleUIPresenter<PagePresenter<N>, PageView<N>>,
                      public Managers::Interfaces::IUIElement {
public:
    explicit PagePresenter(PageView<N>& view) : General::SimpleUIPresenter<PagePresenter<N>, PageView<N>>(view) {}
    void Show() override { Note("show page" + std::to_string(N)); }
    void Hide() override { Note("hide page" + std::to_string(N)); }
    void Reset() override { Note("reset page" + std::to_string(N)); }
};
using ArenaPage = PagePresenter<0>;
using SquarePage = PagePresenter<1>;

// Popups: components implementing IUIPopup; Derived is of a type derived from Base.
class BasePopup : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    std::string label = "base";
    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override { Note("show " + label); }
    // The callback is dropped without being run, and the text is the same as for the plain Show,
    // so the list cannot tell the two overloads apart.
    void Show(std::function<void()>) override { Note("show " + label); }
    void Hide() override { Note("hide " + label); }
    void Reset() override { Note("reset " + label); }
};
// Adds nothing of its own. Only its type matters, for look-ups by type.
class DerivedPopup : public BasePopup {};

template <class T>
engine::PrefabBuilder PopupBuilder(std::string label) {
    // The label is captured by value, since the builder is kept in the catalogue and runs after
    // PopupBuilder has returned.
    return [label](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        auto& go = w.CreateGameObject(label, parent);
        go.AddComponent<T>().label = label;
        return go;
    };
}

class UIManagerTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;
    engine::GameObject* canvas = nullptr;
    std::unique_ptr<UIManager> manager;

    void SetUp() override {
        g_calls = &calls;
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.RegisterPrefab("TestArenaPage", testsupport::UIComponentPrefab<PageView<0>>("arena page"));
        catalogue.RegisterPrefab("TestSquarePage", testsupport::UIComponentPrefab<PageView<1>>("square page"));
        catalogue.RegisterPrefab("Stick", PopupBuilder<BasePopup>("stick"));
        catalogue.RegisterPrefab("ArenaPopup", PopupBuilder<DerivedPopup>("win"));
        catalogue.RegisterPrefab("ArenaPopupLose", PopupBuilder<DerivedPopup>("lose"));
        canvas = &world().CreateGameObject("Canvas");
        auto init = Tools::ResourceLoader::Init();
        RunUntil([&] { return init.IsCompleted(); });
    }
    void TearDown() override {
        // The manager goes while the engine is still there. The pointer is cleared last, so calls
        // made during the teardown still land in a live list, and no pointer to a destroyed
        // fixture is left behind.
        manager.reset();
        EngineTest::TearDown();
        g_calls = nullptr;
    }

    // DerivedPopup stands in two rows with different prefabs, labelled "win" and "lose", so a test
    // can see which of them a look-up by type picks.
    std::vector<UIRow> Table() {
        return {UIRow::Page<ArenaPage, PageView<0>>(), UIRow::Page<SquarePage, PageView<1>>(),
                UIRow::Popup<BasePopup>(NamePrefabAddressable::Stick),
                UIRow::Popup<DerivedPopup>(NamePrefabAddressable::ArenaPopup),
                UIRow::Popup<DerivedPopup>(NamePrefabAddressable::ArenaPopupLose)};
    }
    void Start(std::vector<UIRow> table) {
        manager = std::make_unique<UIManager>(std::move(table), [this] { return canvas; });
        auto init = manager->Init();
        RunUntil([&] { return init.IsCompleted(); });
        // A failure inside Init comes out here as an exception. Without this call a failed Init
        // would pass unnoticed and the test would go on with it.
        init.GetResult();
    }
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
};

// The two orders differ: the children follow the table, pages first, while the hiding takes the
// three popups before the two pages.
TEST_F(UIManagerTest, InitCreatesInTableOrderUnderTheCanvasAndHidesPopupsBeforePages) {
    Start(Table());
    EXPECT_THAT(Take(), ElementsAre("hide stick", "hide win", "hide lose", "hide page0", "hide page1"));
    EXPECT_EQ(manager->CurrentPage(), nullptr);
    ASSERT_EQ(canvas->transform().childCount(), 5u);
    EXPECT_EQ(canvas->transform().GetChild(0).gameObject().name(), "arena page");
    EXPECT_EQ(canvas->transform().GetChild(4).gameObject().name(), "lose") << "the last one is drawn on top";
}

TEST_F(UIManagerTest, FirstSetPageWithoutHideAllHidesNothing) {
    Start(Table());
    Take();
    manager->SetPage<SquarePage>(false);
    EXPECT_THAT(Take(), ElementsAre("show page1"));
    EXPECT_EQ(manager->CurrentPage(), manager->GetPage<SquarePage>());
}

// One SetPage call made while the square page is current, with the calls it should cause.
struct SetPageCase {
    const char* name;
    bool hideAll;
    bool switchToArena;
    std::vector<std::string> expected;
};
class SetPageTable : public UIManagerTest, public ::testing::WithParamInterface<SetPageCase> {};

TEST_P(SetPageTable, HidesAsAskedThenShowsTheCurrentPage) {
    Start(Table());
    manager->SetPage<SquarePage>(false);
    Take();
    // The page type is a template argument, fixed at compile time, so the choice made by the
    // parameter needs a branch.
    if (GetParam().switchToArena)
        manager->SetPage<ArenaPage>(GetParam().hideAll);
    else
        manager->SetPage<SquarePage>(GetParam().hideAll);
    EXPECT_THAT(Take(), ::testing::ElementsAreArray(GetParam().expected));
}

std::string SetPageName(const ::testing::TestParamInfo<SetPageCase>& param) { return param.param.name; }

// Page1 is current at the start. Without hideAll only page1 is hidden, even when it is the page
// asked for; with hideAll page0 is hidden too, though it was not showing. The popups are left
// alone in all three cases.
INSTANTIATE_TEST_SUITE_P(
    SetPage, SetPageTable,
    ::testing::Values(SetPageCase{"AlreadyCurrent", false, false, {"hide page1", "show page1"}},
                      SetPageCase{"HideAll", true, true, {"hide page0", "hide page1", "show page0"}},
                      SetPageCase{"HideCurrentOnly", false, true, {"hide page1", "show page0"}}),
    SetPageName);

// The same request for an absent page ends in two ways: it throws while there is no current page,
// and once page1 is current it hides and shows page1 again.
TEST_F(UIManagerTest, SetPageOfAMissingTypeKeepsTheCurrentPageOrFailsWithoutOne) {
    Start({UIRow::Page<SquarePage, PageView<1>>()});
    EXPECT_THROW(manager->SetPage<ArenaPage>(false), engine::MissingReferenceException);
    manager->SetPage<SquarePage>(false);
    Take();
    manager->SetPage<ArenaPage>(false);
    EXPECT_THAT(Take(), ElementsAre("hide page1", "show page1"));
}

TEST_F(UIManagerTest, LookUpsTakeTheFirstElementOfATypeOrOfADerivedType) {
    Start(Table());
    Take();
    ASSERT_NE(manager->GetPopup<BasePopup>(), nullptr);
    EXPECT_EQ(manager->GetPopup<BasePopup>()->label, "stick");
    EXPECT_EQ(manager->GetPopup<DerivedPopup>()->label, "win");
    manager->HidePopup<DerivedPopup>();
    EXPECT_THAT(Take(), ElementsAre("hide win")) << "only the first popup of the type";
    manager->DrawPopup<DerivedPopup>();
    EXPECT_THAT(Take(), ElementsAre("show win"));
    EXPECT_EQ(manager->GetPage<ArenaPage>(), manager->Pages()[0]);
    // Resetting takes the pages before the popups, the reverse of the hiding during Init.
    manager->ResetAll();
    EXPECT_THAT(Take(), ElementsAre("reset page0", "reset page1", "reset stick", "reset win", "reset lose"));
}

// Hiding an absent popup does nothing, drawing one throws, and looking up an absent page gives
// null.
TEST_F(UIManagerTest, DrawingOrHidingAPopupTypeThatIsNotThere) {
    Start({UIRow::Popup<BasePopup>(NamePrefabAddressable::Stick)});
    Take();
    manager->HidePopup<DerivedPopup>();
    EXPECT_THAT(Take(), ElementsAre());
    EXPECT_THROW(manager->DrawPopup<DerivedPopup>(), engine::MissingReferenceException);
    EXPECT_EQ(manager->GetPage<SquarePage>(), nullptr);
}

TEST_F(UIManagerTest, AMissingResourceFailsInitAtTheFirstHideAll) {
    // SetUp registers no prefab for the second row. The manager is built here and not through
    // Start, because Start would let the exception escape before it could be checked.
    manager = std::make_unique<UIManager>(std::vector<UIRow>{UIRow::Popup<BasePopup>(NamePrefabAddressable::Stick),
                                                             UIRow::Popup<BasePopup>(NamePrefabAddressable::GymPopup)},
                                          [this] { return canvas; });
    auto init = manager->Init();
    RunUntil([&] { return init.IsCompleted(); });
    EXPECT_THROW(init.GetResult(), engine::NullReferenceException);
    // The first popup was hidden before the second row failed, so a failed Init can leave part of
    // its work done.
    EXPECT_THAT(Take(), ElementsAre("hide stick"));
}

} // namespace
