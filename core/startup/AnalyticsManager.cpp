/*
 * Finds or creates the SDK's scene object before the SDK itself is called. On iOS the component
 * passes itself as the listener, so Initialize is reached through its callbacks; elsewhere it is
 * called directly.
 */
#include "core/startup/AnalyticsManager.h"

#include <string>

#include "core/startup/UlmokSDKSettings.h"
#include "engine/loop/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Corvane::UlmokSDK::Internal::Analytics {

void AnalyticsManager::Start() {
    if (!UlmokSDKSettings::Load()->Analytics) {
        engine::Destroy(this);
        return;
    }
    engine::World& world = gameObject().world();
    const std::string name(Platform::AnalyticsSdkObject::ObjectName);
    if (Platform::AnalyticsSdkObject* existing = world.FindObjectOfType<Platform::AnalyticsSdkObject>()) {
        // The object is found by its component, so its name may differ and is set here.
        existing->gameObject().SetName(name);
    } else {
        engine::GameObject& object = world.CreateGameObject(name);
        object.AddComponent<Platform::AnalyticsSdkObject>();
        object.SetActive(true);
    }
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer)
        Platform::AnalyticsSdk().RequestTrackingAuthorization(*this);
    else
        Platform::AnalyticsSdk().Initialize();
}

} // namespace Corvane::UlmokSDK::Internal::Analytics
