#include <gmock/gmock.h>

#include "content/GameTables.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // The game's tables, as the executable's start-up installs them, for the tests that run
    // the game's own services without registering the content.
    Game::InstallTables();
    return RUN_ALL_TESTS();
}
