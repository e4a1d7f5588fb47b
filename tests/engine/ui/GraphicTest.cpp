/*
 * Checks the value rules of the drawable UI components and of the colour type, without drawing
 * anything or sending input. Nearly every case builds its own objects under the fixture's canvas,
 * calls setters and reads the result straight back through getters. Group opacity and
 * interactability are instead read as effective values, combined over the chain of parent groups.
 * One case also watches the engine's slab counters, so there the order of creating, relabelling
 * and destroying matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UITestScene.h"
#include "engine/base/Color.h"
#include "engine/base/SlabStorage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {

using GraphicTest = uitest::UITest;

TEST_F(GraphicTest, FillAmountIsClampedToZeroOne) {
    auto& image = AddImage("timer", {0, 0, 10, 10});
    image.SetType(engine::ImageType::Filled);
    // Each pair is the amount set and the amount read back. NAN needs its own case because every
    // ordered comparison with it is false, so a plain min/max clamp could let it through; it has
    // to end as 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
}

TEST_F(GraphicTest, GroupAlphasMultiplyUpToAGroupThatIgnoresItsParents) {
    auto& outer = engine::CreateUIObject(world(), "outer", &canvas->transform());
    outer.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& inner = engine::CreateUIObject(world(), "inner", &outer.transform());
    auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    innerGroup.SetInteractable(false);
    auto& image = AddImage("image", {0, 0, 10, 10}, &inner);
    image.SetColor({1, 0, 0, 0.8f});

    // 0.8 from the image's own colour times 0.5 from each of the two groups gives 0.2.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);
    EXPECT_FALSE(engine::EffectiveGroupState(image.gameObject()).interactable);

    // The inner group still applies itself but cuts off the outer one: 0.8 * 0.5 = 0.4.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);

    innerGroup.SetEnabled(false); // a disabled group counts for nothing
    // Disabling the inner group also drops its ignore flag, so the outer 0.5 applies again and the
    // product is 0.4 as before. The alpha alone can't show the change; interactable turning true
    // does.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
    EXPECT_TRUE(engine::EffectiveGroupState(image.gameObject()).interactable);
}

TEST_F(GraphicTest, GroupAlphaIsClamped) {
    auto& group = canvas->AddComponent<engine::CanvasGroup>();
    group.SetAlpha(3.0f);
    EXPECT_EQ(group.alpha(), 1.0f);
    group.SetAlpha(-0.5f);
    EXPECT_EQ(group.alpha(), 0.0f);
}

TEST_F(GraphicTest, TextRejectsANegativeFontSize) {
    auto& go = engine::CreateUIObject(world(), "label", &canvas->transform());
    auto& text = go.AddComponent<engine::Text>();
    text.SetFontSize(32);
    EXPECT_EQ(text.fontSize(), 32);
    EXPECT_THROW(text.SetFontSize(-1), engine::ArgumentOutOfRangeException);
    // The rejected call must leave the previous size in place.
    EXPECT_EQ(text.fontSize(), 32);
}

// A label relabelled through short, long and empty texts, and from a part of its own text,
// reads back each text; a text past the short-string buffer lives in the engine's slabs and
// goes back to them with the label.
TEST_F(GraphicTest, ATextReadsBackEveryRelabellingAndGivesItsRoomBack) {
    const std::string longer(300, 'x');
    // The extra byte is for the terminating null, so the 300 characters ask for the class that
    // serves 301 bytes.
    const auto inUse = [&] { return engine::slab::Stats(longer.size() + 1).inUse; }; // the long text's class
    const std::size_t before = inUse();
    auto& go = engine::CreateUIObject(world(), "label", &canvas->transform());
    auto& text = go.AddComponent<engine::Text>();
    EXPECT_EQ(text.text(), "");
    for (const std::string& value :
         {std::string("12"), std::string("Varro the Veteran"), longer, std::string(), std::string("+5")}) {
        text.SetText(value);
        EXPECT_EQ(text.text(), value);
    }
    text.SetText("Champion's blade of the arena");
    // "Champion's " is 11 characters long. The source overlaps the destination here, so SetText
    // must not overwrite or free the old characters before it has copied them.
    text.SetText(text.text().substr(11)); // a view into the label's own characters
    EXPECT_EQ(text.text(), "blade of the arena");
    text.SetText(longer);
    // Only one block is held although the long text was set twice, so the earlier relabelling gave
    // its block back.
    EXPECT_EQ(inUse(), before + 1);
    engine::Destroy(go);
    // Destroy only queues the object; the label's memory is counted as returned once the queue has
    // been processed.
    world().ProcessDestroyQueue();
    EXPECT_EQ(inUse(), before);
}

TEST_F(GraphicTest, GraphicAddedToAPlainObjectGetsARectTransform) {
    auto& go = world().CreateGameObject("plain", &canvas->transform());
    go.AddComponent<engine::Image>();
    EXPECT_NE(go.GetComponent<engine::RectTransform>(), nullptr);
}

TEST_F(GraphicTest, NativeSizeIsTheSizeOfASpriteGivenWithItsSize) {
    const struct {
        const char* name;
        engine::Sprite sprite; // given with its size, unless its name is "key only"
        glm::vec2 size;
    } cases[] = {
        {"sized sprite", {"Logo", 300.0f, 150.0f}, {300.0f, 150.0f}},
        {"key only", {"key only", 0.0f, 0.0f}, {10.0f, 10.0f}},
        {"no sprite", {"", 300.0f, 150.0f}, {10.0f, 10.0f}},
        {"no size", {"Logo", 0.0f, 0.0f}, {10.0f, 10.0f}},
    };
    for (const auto& c : cases) {
        // A new 10 by 10 image for each case, so an unchanged size shows that SetNativeSize had no
        // usable sprite size.
        auto& image = AddImage(c.name, {0, 0, 10, 10});
        if (c.sprite.name == "key only")
            image.SetSprite(c.sprite.name);
        else
            image.SetSprite(c.sprite);
        image.SetNativeSize();
        EXPECT_EQ(image.sprite(), c.sprite.name) << c.name;
        EXPECT_EQ(image.rectTransform().size(), c.size) << c.name;
    }
}

TEST(ColorTest, LerpClampsItsFactor) {
    const engine::Color black{0, 0, 0, 1};
    const engine::Color clear{1, 1, 1, 0};
    // Alpha is blended like the other channels: halfway from 1 to 0 is 0.5.
    EXPECT_EQ(engine::Color::Lerp(black, clear, 0.5f), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(engine::Color::Lerp(black, clear, -1.0f), black);
    EXPECT_EQ(engine::Color::Lerp(black, clear, 7.0f), clear);
    EXPECT_EQ(engine::Color{}, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(black.WithAlpha(0.25f), (engine::Color{0, 0, 0, 0.25f}));
}

} // namespace
