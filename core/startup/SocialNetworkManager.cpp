/*
 * Brings the social-network SDK up from Awake, or removes the component when the settings leave it
 * off. The callbacks given to Init are free functions, so they hold no pointer to the component.
 */
#include "core/startup/SocialNetworkManager.h"

#include <memory>

#include "core/startup/PlatformSdks.h"
#include "core/startup/UlmokSDKSettings.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace Corvane::UlmokSDK::Internal::SocialNetwork {

namespace {

// Completion carries no result, so the SDK itself is asked whether the initialisation succeeded.
void InitCallback() {
    Platform::ISocialNetworkSdk& sdk = Platform::SocialNetworkSdk();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        engine::Debug::Log(SocialNetworkManager::FailureMessage);
}

// At scale 0, waits on scaled time stand still too.
void OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

} // namespace

void SocialNetworkManager::Awake() {
    if (!UlmokSDKSettings::Load()->SocialNetwork) {
        engine::Destroy(this);
        return;
    }
    Platform::ISocialNetworkSdk& sdk = Platform::SocialNetworkSdk();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Init(&InitCallback, &OnHideGame);
}

} // namespace Corvane::UlmokSDK::Internal::SocialNetwork
