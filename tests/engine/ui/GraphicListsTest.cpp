// Lists kept from collection to collection (as the event system and the window keep them)
// give what a fresh collection gives after every kind of change to the scene, and take the
// scene's structure again only when it changed.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Text.h"

namespace {

using ::testing::ElementsAreArray;

// "name" for each shown graphic in drawing order, with "~alpha" when it is not 1, "/noray"
// when its groups block no raycasts and "/world" under a world canvas.
std::vector<std::string> Describe(const std::vector<engine::VisibleGraphic>& visible) {
    // The marks are added in a fixed order, so a graphic with all of them reads
    // "d~0.50/noray/world". Expected strings must keep that order.
    std::vector<std::string> out;
    for (const auto& v : visible) {
        std::string s = v.graphic->gameObject().name();
        // std::to_string writes six decimals, and four characters keep two of them: 0.5 becomes
        // "0.500000" and then "0.50". Digits are cut, not rounded, so 0.125 would read "0.12".
        if (v.alpha != 1.0f) s += "~" + std::to_string(v.alpha).substr(0, 4);
        if (!v.blocksRaycasts) s += "/noray";
        if (v.worldSpace) s += "/world";
        out.push_back(s);
    }
    return out;
}

class GraphicListsTest : public uitest::UITest {
protected:
    // The tree is a, panel with b inside it, and c. A parent is drawn before its children and
    // siblings in order, which gives a, panel, b, c.
    GraphicListsTest() {
        AddImage("a", {0, 0, 100, 100});
        panel = &AddImage("panel", {0, 0, 500, 500}).gameObject();
        AddImage("b", {0, 0, 100, 100}, panel);
        AddImage("c", {0, 0, 100, 100});
    }
    // Updates the lists kept by the fixture, compares them with a collection made from nothing,
    // and returns the fresh description. Callers then check that against their expected list, so
    // the kept and the fresh result are both held to it.
    std::vector<std::string> Kept() {
        engine::CollectVisibleGraphics(world(), kept);
        const auto fresh = Describe(engine::CollectVisibleGraphics(world()));
        EXPECT_EQ(Describe(kept.visible), fresh);
        return fresh;
    }
    // The result is dereferenced without a check, so the name must belong to an object that exists
    // at that point of the test.
    engine::GameObject& Find(const char* name) { return *world().Find(name); }
    engine::GameObject* panel = nullptr;
    engine::GraphicLists kept;
};

// One step of a running sequence: apply changes the scene, and expected is the whole drawing order
// afterwards.
struct Change {
    const char* what;
    std::function<void()> apply;
    std::vector<std::string> expected;
};

TEST_F(GraphicListsTest, KeptListsFollowEveryChangeOfTheScene) {
    // Set by one step and destroyed by a later one through lambdas that capture it by reference,
    // so those steps must stay in that order.
    engine::GameObject* holder = nullptr; // a plain object holding a second root canvas
    // The steps build on each other, and each expected list includes the effects of the steps
    // before it. For example, b has left panel by the time panel gets its group, so panel reads
    // "~0.50" while b keeps alpha 1. Adding, removing or moving a step changes the lists after it.
    const Change changes[] = {
        {"as built", [] {}, {"a", "panel", "b", "c"}},
        {"an object deactivated", [&] { panel->SetActive(false); }, {"a", "c"}},
        {"and activated again", [&] { panel->SetActive(true); }, {"a", "panel", "b", "c"}},
        {"a child moved to another parent",
         [&] { Find("b").transform().SetParent(&canvas->transform(), false); },
         {"a", "panel", "c", "b"}},
        {"a sibling moved first", [&] { Find("c").transform().SetSiblingIndex(0); }, {"c", "a", "panel", "b"}},
        {"a graphic added", [&] { Find("a").AddComponent<engine::Text>(); }, {"c", "a", "a", "panel", "b"}},
        {"a graphic destroyed",
         [&] {
             // Only the Text goes; the Image on the same object stays, so "a" is listed once
             // instead of twice.
             engine::Destroy(Find("a").GetComponent<engine::Text>());
             RunFrames(1);
         },
         {"c", "a", "panel", "b"}},
        {"a group added above a subtree",
         [&] { panel->AddComponent<engine::CanvasGroup>().SetAlpha(0.5f); },
         {"c", "a", "panel~0.50", "b"}},
        {"the group blocks raycasts no more",
         [&] { panel->GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false); },
         {"c", "a", "panel~0.50/noray", "b"}},
        {"the group disabled",
         [&] { panel->GetComponent<engine::CanvasGroup>()->SetEnabled(false); },
         {"c", "a", "panel", "b"}},
        {"an image disabled", [&] { Find("a").GetComponent<engine::Image>()->SetEnabled(false); }, {"c", "panel", "b"}},
        {"a second root canvas under a plain object with a group",
         [&] {
             // The group sits on a plain object above the canvas, yet its alpha of 0.5 still
             // reaches d.
             holder = &world().CreateGameObject("holder");
             holder->AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
             engine::GameObject& second = engine::CreateUIObject(world(), "second", &holder->transform());
             second.AddComponent<engine::Canvas>();
             engine::CreateUIObject(world(), "d", &second.transform()).AddComponent<engine::Image>();
         },
         {"c", "panel", "b", "d~0.50"}},
        {"the first canvas enabled again after the second: hierarchy order stays",
         [&] {
             // Drawing order must come from the hierarchy; if it followed the order of enabling, d
             // would now come first.
             canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
             canvas->GetComponent<engine::Canvas>()->SetEnabled(true);
         },
         {"c", "panel", "b", "d~0.50"}},
        {"a canvas disabled hides its tree",
         [&] { canvas->GetComponent<engine::Canvas>()->SetEnabled(false); },
         {"d~0.50"}},
        {"the second canvas in world space",
         [&] {
             // The previous step hid the first canvas, so it is shown again here, which brings c,
             // panel and b back to the list.
             canvas->GetComponent<engine::Canvas>()->SetEnabled(true);
             Find("second").GetComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
         },
         {"c", "panel", "b", "d~0.50/world"}},
        {"the holder's group ignored by a group of its own",
         [&] { Find("second").AddComponent<engine::CanvasGroup>().SetIgnoreParentGroups(true); },
         {"c", "panel", "b", "d/world"}},
        {"the plain object destroyed with its canvas",
         [&] {
             engine::Destroy(holder);
             RunFrames(1);
         },
         {"c", "panel", "b"}},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_THAT(Kept(), ElementsAreArray(change.expected)) << change.what;
    }
}

TEST_F(GraphicListsTest, ValuesChangeWithoutTakingTheStructureAgain) {
    auto& group = panel->AddComponent<engine::CanvasGroup>();
    // The first collection has to take the structure, and the group was added before it, so the
    // count read next is a baseline that contains both.
    Kept();
    const std::size_t takes = kept.structureTakes;
    const std::function<void()> changes[] = {
        [&] { RunFrames(3); },
        [&] { group.SetAlpha(0.25f); },
        [&] { group.SetBlocksRaycasts(false); },
        [&] { Find("a").GetComponent<engine::Image>()->SetAlpha(0.5f); },
        [&] { Find("c").GetComponent<engine::Image>()->SetEnabled(false); },
        [&] {
            Find("b").transform().SetLocalPosition({10, 20, 0});
        },
    };
    // All changes are made before a single collection, so an unchanged count clears every one of
    // them at once. Disabling c removes it from the list and still needs no new take, and b shows
    // panel's 0.25 because it is still inside panel here.
    for (const auto& change : changes) change();
    EXPECT_THAT(Kept(), ElementsAreArray({"a~0.50", "panel~0.25/noray", "b~0.25/noray"}));
    EXPECT_EQ(kept.structureTakes, takes);
    // A structural change is seen by the next collection.
    Find("b").SetActive(false);
    EXPECT_THAT(Kept(), ElementsAreArray({"a~0.50", "panel~0.25/noray"}));
    // Exactly one more take: deactivating an object counts as a change of structure, while
    // disabling an image does not.
    EXPECT_EQ(kept.structureTakes, takes + 1);
}

TEST_F(GraphicListsTest, TheEventSystemsPicksFollowTheKeptLists) {
    // Reused by every call of names(). The exact lists expected below hold only if RaycastAll
    // replaces the contents instead of adding to them.
    std::vector<engine::RaycastResult> hits;
    engine::PointerEventData data(eventSystem);
    // The point (50, 50) lies inside all four images, so what drops out of the hits is due to the
    // changes below and not to position.
    data.position = {50, 50};
    const auto names = [&] {
        eventSystem->RaycastAll(data, hits);
        std::vector<std::string> out;
        for (const auto& hit : hits) out.push_back(hit.gameObject->name());
        return out;
    };
    // Hits come topmost first, the reverse of the drawing order a, panel, b, c.
    EXPECT_THAT(names(), ElementsAreArray({"c", "b", "panel", "a"}));
    panel->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    // The group on panel also covers its child b, so both disappear from the hits.
    EXPECT_THAT(names(), ElementsAreArray({"c", "a"}));
    Find("c").GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_THAT(names(), ElementsAreArray({"a"}));
    // Without a parent, a is no longer under a canvas, so it cannot be hit although its image is
    // still enabled. No frame runs between these changes and the raycasts, so each raycast must
    // pick them up itself.
    Find("a").transform().SetParent(nullptr, true);
    EXPECT_TRUE(names().empty());
}

} // namespace
