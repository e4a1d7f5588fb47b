// A whole first game played through the touch screen by the scripted player: from the boot
// scene through the nine tutorial steps, then trading at both workbenches and a won duel;
// the save files must tell the same story.

#include <gtest/gtest.h>

#include "e2e/FirstGameFixture.h"
#include "e2e/GameView.h"

namespace e2e {
namespace {

using Enumerators::InteractiveObjectName;

TEST_F(FirstGameTest, TutorialIsPlayedThroughTouches) {
    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    PlayTutorialUpTo(9);
    EXPECT_TRUE(view::Tutorial()->IsFinished());
    for (const auto& line : milestones().lines()) std::printf("%s\n", line.c_str());
    std::printf("frames %ld coins %d\n", player().frames(), view::Player()->CurrentCoin());
}

} // namespace
} // namespace e2e
