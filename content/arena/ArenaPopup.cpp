#include "content/arena/ArenaPopup.h"

#include <string>
#include <utility>
#include <vector>

#include "arena/ui/popups/ArenaPopupWinView.h"
#include "common/Enumerators.h"
#include "content/arena/ArenaPopupLayout.h"
#include "content/core/UIRoot.h"
#include "core/audio/SoundCustom.h"
#include "core/ui/BounceUIElements.h"
#include "core/ui/ImageAlpha.h"
#include "engine/media/AudioSource.h"

namespace Content {

using SquareUI::Element;
using SquareUI::ImageElement;
using SquareUI::Label;

// The batch spans the whole function, so the view is already in place with its fields when the
// batch ends.
engine::GameObject& BuildArenaPopup(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "ArenaPopup", parent);
    UIElements::Popup::ArenaPopupWinView::Fields fields;
    // The empty braces take the default slide heights: start 1700, overshoot -60, rest 0.
    fields.pointAniamtion = ArenaUI::Points(world, root.transform(), {});
    engine::Transform& panel = ArenaUI::Panel(world, root.transform(), {900.0f, 1100.0f});
    fields.media = &panel;

    Label(world, "Title", panel, {760.0f, 130.0f}, {0.0f, 430.0f}, "Victory", 84);

    ImageElement(world, "Coin", panel, {110.0f, 110.0f}, {-130.0f, 260.0f}, engine::Color(0.95f, 0.78f, 0.2f, 1.0f))
        .SetRaycastTarget(false);
    fields.coinText = &Label(world, "CoinText", panel, {300.0f, 110.0f}, {80.0f, 260.0f}, "0", 64);

    engine::Image& badge = ImageElement(world, "LevelBadge", panel, {170.0f, 170.0f}, {-250.0f, 60.0f},
                                        engine::Color(0.85f, 0.65f, 0.15f, 1.0f));
    badge.SetRaycastTarget(false);
    // A child of the badge, not of the panel, so the number scales with the badge when it bounces.
    fields.levelXPText = &Label(world, "LevelXPText", badge.transform(), {150.0f, 150.0f}, {0.0f, 0.0f}, "", 64);
    // The component takes a vector, so the constant array is copied into one. It acts on the
    // badge's own rectangle.
    fields.bounceLevel =
        &badge.gameObject().AddComponent<General::BounceUIElements>(engine::Ref<engine::RectTransform>(
                                                                        &engine::RectTransform::Of(badge.gameObject())),
                                                                    std::vector<glm::vec2>(WinBadgeBounceScales.begin(),
                                                                                           WinBadgeBounceScales.end()),
                                                                    WinBadgeBounceTime);

    Label(world, "XPCaption", panel, {300.0f, 70.0f}, {110.0f, 140.0f}, "Experience", 40);
    // The two numbers sit 90 pixels either side of the separator at x 110, at 20 and 200, under
    // the caption, which is centred on the same x.
    fields.currentXPText = &Label(world, "CurrentXPText", panel, {160.0f, 90.0f}, {20.0f, 50.0f}, "", 60);
    Label(world, "XPSeparator", panel, {40.0f, 90.0f}, {110.0f, 50.0f}, "/", 60);
    fields.targetXPText = &Label(world, "TargetXPText", panel, {160.0f, 90.0f}, {200.0f, 50.0f}, "", 60);

    // The bottom group: Yes, invisible until the count has ended.
    engine::Transform& bottom = Element(world, "Bottom", panel, {800.0f, 200.0f}, {0.0f, -380.0f}).transform();
    // Built by hand and not with CaptionButton, which returns only the button: the fade below also
    // needs the image and the caption. The sizes repeat those of CaptionButton, so a change there
    // has to be made here too.
    engine::Image& yes = ImageElement(world, "ButtonYes", bottom, {320.0f, 130.0f}, {0.0f, 0.0f}, ArenaUI::YesColor);
    engine::Text& caption = Label(world, "Caption", yes.transform(), {300.0f, 110.0f}, {0.0f, 0.0f}, "Yes", 52);
    fields.buttonYes = &yes.gameObject().AddComponent<engine::Button>();
    // The fade is given its images and texts by name. Another element put in this group has to be
    // added to these lists to fade with it.
    fields.imageAlphaBottom =
        &bottom.gameObject().AddComponent<General::ImageAlpha>(std::vector<engine::Ref<engine::Image>>{&yes},
                                                               std::vector<engine::Ref<engine::Text>>{&caption},
                                                               WinBottomFadeTime);

    // Under the root and not the panel, as it has no place in the layout. The clip name and the
    // sound's own name come from the same enumerator.
    engine::GameObject& sound = world.CreateGameObject("CoinSound", &root.transform());
    auto& source =
        sound.AddComponent<engine::AudioSource>(std::string(Enumerators::NameOf(Enumerators::SoundName::Coin)),
                                                WinCoinClipLength);
    fields.soundCustom =
        &sound.AddComponent<General::SoundCustom>(Enumerators::SoundType::Unknown, Enumerators::SoundName::Coin,
                                                  engine::Ref<engine::AudioSource>(&source));

    root.AddComponent<UIElements::Popup::ArenaPopupWinView>(std::move(fields));
    return root;
}

void RegisterArenaPopup(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(UIElements::Popup::ArenaPopupWinView::Prefab.Location()), &BuildArenaPopup);
}

} // namespace Content
