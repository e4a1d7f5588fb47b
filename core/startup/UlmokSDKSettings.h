#pragma once
// UlmokSDKSettings: the start-up layer's settings asset, a built-in resource at
// SETTING_RESOURCES_PATH ("UlmokSDK/Settings"): which SDKs start and whether the intro shows
// the studio logo. The key and id strings configure the SDKs themselves; the layer never
// reads them, and none of them may be written to a log or shipped filled in.

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/storage/Json.h"
#include "engine/ui/Image.h"

namespace Corvane::UlmokSDK::Internal {

class UlmokSDKSettings {
public:
    static constexpr std::string_view SETTING_RESOURCES_PATH = "UlmokSDK/Settings";

    bool Analytics = false;
    std::string analyticsIosGameKey;
    std::string analyticsIosSecretKey;
    std::string analyticsAndroidGameKey;
    std::string analyticsAndroidSecretKey;
    bool SocialNetwork = false;
    std::string socialNetworkAppId;
    std::string socialNetworkClientId;
    bool StudioLogo = false;
    engine::Sprite studioLogoSprite;

    // The settings of the running engine's built-in resources. When there are none (the
    // path is not registered) or the file cannot be read, the answer is the default: every
    // flag off. That is logged once per run: a warning for missing settings, an error for
    // an unreadable file.
    static std::shared_ptr<UlmokSDKSettings> Load();

    static UlmokSDKSettings FromJson(const engine::JsonValue& json);

    static constexpr auto Fields() {
        using T = UlmokSDKSettings;
        return std::make_tuple(engine::Field("Analytics", &T::Analytics),
                               engine::Field("analyticsIosGameKey", &T::analyticsIosGameKey),
                               engine::Field("analyticsIosSecretKey", &T::analyticsIosSecretKey),
                               engine::Field("analyticsAndroidGameKey", &T::analyticsAndroidGameKey),
                               engine::Field("analyticsAndroidSecretKey", &T::analyticsAndroidSecretKey),
                               engine::Field("SocialNetwork", &T::SocialNetwork),
                               engine::Field("socialNetworkAppId", &T::socialNetworkAppId),
                               engine::Field("socialNetworkClientId", &T::socialNetworkClientId),
                               engine::Field("StudioLogo", &T::StudioLogo),
                               engine::Field("studioLogoSprite", &T::studioLogoSprite));
    }

private:
    static inline bool _faultReported = false;
};

} // namespace Corvane::UlmokSDK::Internal

// A sprite in an asset: {"name": resource key, "width": pixels, "height": pixels}.
template <>
struct engine::JsonFields<engine::Sprite> {
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("name", &engine::Sprite::name),
                               engine::Field("width", &engine::Sprite::width),
                               engine::Field("height", &engine::Sprite::height));
    }
};
