/*
 * Two tests on the message popup: one finds its prefab in the catalogue after full registration,
 * the other instantiates it and follows its slide-in frame by frame. Media content is registered
 * before the loader starts, and each asynchronous step is run to completion before its result is
 * read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/Enumerators.h"
#include "content/Content.h"
#include "content/MediaContent.h"
#include "core/resources/ResourceLoader.h"
#include "core/ui/MessagePopupView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

class MediaContentTest : public testsupport::EngineTest {};

TEST_F(MediaContentTest, TheGamesRegistrationIncludesTheMessagePopup) {
    Content::RegisterAll(engine());
    const auto location = engine::ResourceCatalogue::Current().Locate("MessagePopup");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->kind, engine::ResourceKind::Prefab);
}

TEST_F(MediaContentTest, TheMessagePopupTemplateSlidesInFromBelowTheScreen) {
    Content::RegisterMediaContent(engine::ResourceCatalogue::Current());
    auto init = Tools::ResourceLoader::Init();
    RunUntil([&] { return init.IsCompleted(); });
    // Reading the result closes the initialisation before the first Instantiate call.
    init.GetResult();

    auto& canvas = world().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const std::string key(Enumerators::NameOf(Enumerators::NamePrefabAddressable::MessagePopup));
    auto instantiate =
        Tools::ResourceLoader::Instantiate<UIElements::Popup::MessagePopupView>(key, engine::Ref<engine::Transform>(
                                                                                         canvas.transform()));
    RunUntil([&] { return instantiate.IsCompleted(); });
    engine::Ref<UIElements::Popup::MessagePopupView> popup = instantiate.GetResult();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->gameObject().transform().parent(), &canvas.transform());

    engine::Transform* media = popup->gameObject().transform().Find("Media");
    ASSERT_NE(media, nullptr);
    const glm::vec3 rest = media->position();
    popup->Hide();
    popup->Show();
    // The slide is sampled at frames 1, 16 and 26 after Show: below the screen, past the rest
    // height, then exactly at rest. A change to its length or overshoot has to keep these three
    // samples true.
    RunFrames(1);
    // Centre height plus half the size is the top edge, so at -60 with height 100 the edge is at
    // -10 and nothing shows.
    EXPECT_LT(media->position().y + engine::RectTransform::Of(media->gameObject()).size().y / 2, 0.0f);
    RunFrames(15);
    EXPECT_GT(media->position().y, rest.y);
    RunFrames(10);
    EXPECT_EQ(media->position(), rest);
    EXPECT_EQ(popup->Massage(), "");
}

} // namespace
