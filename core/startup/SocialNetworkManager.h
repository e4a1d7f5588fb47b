#pragma once
// SocialNetworkManager: starts the social-network SDK when the SDK object is first shown.
// With the settings' SocialNetwork flag off it removes itself and does nothing else. An SDK
// that is already initialised is told that the application was activated; otherwise the
// SDK is initialised and told so once it is, or a plain message reports that it failed
// (the game goes on without it). While the SDK hides the game the time scale is 0; it is 1
// again when the SDK shows the game.

#include <string_view>

#include "engine/scene/Component.h"

namespace Corvane::UlmokSDK::Internal::SocialNetwork {

class SocialNetworkManager final : public engine::Component {
public:
    static constexpr std::string_view FailureMessage = "Failed to initialize the social network SDK";

protected:
    void Awake() override;
};

} // namespace Corvane::UlmokSDK::Internal::SocialNetwork
