#pragma once
// Registers the game's content with an engine: its scenes by build index and its resources
// in the engine's resource catalogue (configuration assets are read from the catalogue's
// asset root, content/assets relative to the working directory unless set otherwise), and
// installs the game's tables (content/GameTables.h) for the services to build from. The
// executable and the tests use this one registration.

namespace engine {
class Engine;
}

namespace Content {

void RegisterAll(engine::Engine& engine);

} // namespace Content
