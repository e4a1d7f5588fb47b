/*
 * Builds the arena page as a tree of UI objects and passes references to its parts on to the
 * page's components. The work runs top down: the damage image, then the display group with its
 * bars and buttons, then the components that need what was built. Two lists fill up on the way,
 * the images to fade and one timer entry per button. Both are handed over near the end, so a new
 * part has to join its list before that.
 */
#include "content/arena/InGameArenaPage.h"

#include <string>
#include <utility>
#include <vector>

#include "arena/ui/page/ArenaTouchAction.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/InGameArenaPagePresenterView.h"
#include "arena/ui/page/TouchAction.h"
#include "common/Enumerators.h"
#include "content/core/UIRoot.h"
#include "content/square/UILayout.h"
#include "core/ui/ImageAlpha.h"
#include "core/ui/Timer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

using Enumerators::ClickArenaState;
using SquareUI::Element;
using SquareUI::ImageElement;
using View = UIElements::Page::InGameArenaPagePresenterView;

namespace {

// The graphics the display group fades.
struct DisplayMembers {
    std::vector<engine::Ref<engine::Image>> images;

    // Returns the image it was given, so a creation call can be wrapped in Add and its result
    // still configured or used as a parent.
    engine::Image& Add(engine::Image& image) {
        images.emplace_back(&image);
        return image;
    }
};

// A drawn part that lets touches through.
engine::Image& Backdrop(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 size,
                        glm::vec2 anchored, const engine::Color& color) {
    engine::Image& image = ImageElement(world, name, parent, size, anchored, color);
    // Icons and timers lie over their button, and without this they would take the press meant for
    // the button's own image.
    image.SetRaycastTarget(false);
    return image;
}

// A bar: its frame and its horizontal fill, full.
engine::Image& Bar(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 anchored,
                   const engine::Color& color, DisplayMembers& display) {
    engine::Image& frame =
        display.Add(Backdrop(world, name, parent, {460.0f, 48.0f}, anchored, engine::Color(0.08f, 0.05f, 0.04f, 0.8f)));
    // The fill is 12 px smaller than its frame both ways, a dark border of 6 px a side. It joins
    // the list as well as the frame, since the fade works on listed images and not on the tree.
    engine::Image& fill = display.Add(Backdrop(world, "Fill", frame.transform(), {448.0f, 36.0f}, {0.0f, 0.0f}, color));
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(1.0f);
    return fill;
}

// One row of the button table. The type ties a button both to its timer entry and to its slot in
// the touch action.
struct ButtonDesc {
    const char* name;
    ClickArenaState type;
    glm::vec2 anchored;
    float size;
    engine::Color icon;
};

// A button: its image (which catches the touches), its icon and its cooldown timer.
UIElements::Page::TouchAction& Button(engine::World& world, engine::Transform& parent, const ButtonDesc& desc,
                                      DisplayMembers& display, std::vector<View::TimerType>& timers) {
    engine::Image& image = display.Add(ImageElement(world, desc.name, parent, {desc.size, desc.size}, desc.anchored,
                                                    engine::Color(0.12f, 0.09f, 0.07f, 0.85f)));
    // The icon takes 0.55 of the button's side: 99 px on a 180 px button, 143 px on a 260 px one.
    display.Add(
        Backdrop(world, "Icon", image.transform(), {desc.size * 0.55f, desc.size * 0.55f}, {0.0f, 0.0f}, desc.icon));

    // Deliberately absent from the display list, so the group's fade leaves the alpha of the
    // countdown alone.
    engine::Image& radial = Backdrop(world, "Timer", image.transform(), {desc.size, desc.size}, {0.0f, 0.0f},
                                     engine::Color(1.0f, 0.95f, 0.8f, 0.35f));
    radial.SetType(engine::ImageType::Filled);
    radial.SetFillMethod(engine::FillMethod::Radial360);
    radial.SetFillOrigin(2);
    radial.SetFillClockwise(false);
    auto& timer =
        radial.gameObject().AddComponent<General::Timer>(engine::Ref<engine::Image>(&radial), TimerDefaultLength);
    timers.push_back(View::TimerType{desc.type, engine::Ref<General::Timer>(&timer)});

    // The list names just the button's background, not its icon or timer.
    return image.gameObject().AddComponent<UIElements::Page::TouchAction>(
        std::vector<engine::Ref<engine::Image>>{engine::Ref<engine::Image>(&image)});
}

} // namespace

engine::GameObject& BuildInGameArenaPage(engine::World& world, engine::Transform* parent) {
    // Stays in force until the function returns, so every component added below falls inside it,
    // the view included.
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "InGameArenaPage", parent);

    View::Fields fields;
    // Kept outside the display group and its list, so fading the display in does not change the
    // damage image's alpha.
    engine::GameObject& damage = FullScreenRoot(world, "DamageScreen", &root.transform());
    engine::Image& damageScreen = damage.AddComponent<engine::Image>();
    damageScreen.SetColor(engine::Color(0.85f, 0.05f, 0.05f, DamageScreenAlpha));
    damageScreen.SetRaycastTarget(false);
    fields.damageScreen = &damageScreen;

    engine::GameObject& displayObject = FullScreenRoot(world, "Display", &root.transform());
    DisplayMembers display;
    // From the centre of the 1080 px layout the frame spans x -500 to -40, which leaves 40 px to
    // the left edge. The two bars are 60 px apart and 48 px high, so 12 px stay free between them.
    fields.hpBar = &Bar(world, "HPBar", displayObject.transform(), {-270.0f, 860.0f},
                        engine::Color(0.85f, 0.15f, 0.12f, 1.0f), display);
    fields.protectionBar = &Bar(world, "ProtectionBar", displayObject.transform(), {-270.0f, 800.0f},
                                engine::Color(0.25f, 0.5f, 0.9f, 1.0f), display);

    engine::Transform& buttons =
        Element(world, "Buttons", displayObject.transform(), {1080.0f, 420.0f}, {0.0f, -700.0f}).transform();
    // Spans in x: -510 to -330, -310 to -50, 50 to 310 and 330 to 510. The gaps are 20, 100 and 20
    // px, so a larger size needs new positions too.
    const std::vector<ButtonDesc> specs = {
        {"DodgeLeft", ClickArenaState::DodgeLeft, {-420.0f, -40.0f}, 180.0f, engine::Color(0.4f, 0.85f, 0.45f, 1.0f)},
        {"Protection", ClickArenaState::Protection, {-180.0f, 20.0f}, 260.0f, engine::Color(0.25f, 0.5f, 0.9f, 1.0f)},
        {"Attack", ClickArenaState::Attack, {180.0f, 20.0f}, 260.0f, engine::Color(0.9f, 0.3f, 0.15f, 1.0f)},
        {"DodgeRight", ClickArenaState::DodgeRight, {420.0f, -40.0f}, 180.0f, engine::Color(0.4f, 0.85f, 0.45f, 1.0f)},
    };
    UIElements::Page::ArenaTouchAction::Fields actions;
    for (const ButtonDesc& desc : specs) {
        engine::Ref<UIElements::Page::TouchAction> button(&Button(world, buttons, desc, display, fields.timers));
        // Slots are chosen by type, so the rows can change order freely. A new type needs its own
        // case here, or its button is built but reaches no slot.
        switch (desc.type) {
        case ClickArenaState::Attack:
            actions.attack = button;
            break;
        case ClickArenaState::Protection:
            actions.protection = button;
            break;
        case ClickArenaState::DodgeRight:
            actions.dodgeRight = button;
            break;
        case ClickArenaState::DodgeLeft:
            actions.dodgeLeft = button;
            break;
        }
    }
    fields.arenaTouchAction = &buttons.gameObject().AddComponent<UIElements::Page::ArenaTouchAction>(actions);
    // The image list is moved out here, so images added later would not fade. The text list is
    // empty because the group has no labels.
    fields.imageAlpha =
        &displayObject.AddComponent<General::ImageAlpha>(std::move(display.images),
                                                         std::vector<engine::Ref<engine::Text>>{}, DisplayFadeTime);
    root.AddComponent<View>(std::move(fields));
    return root;
}

void RegisterInGameArenaPage(engine::ResourceCatalogue& catalogue) {
    // The key comes from the view's own declaration, so the template and the view share one name.
    catalogue.RegisterPrefab(std::string(View::Prefab.Location()), &BuildInGameArenaPage);
}

} // namespace Content
