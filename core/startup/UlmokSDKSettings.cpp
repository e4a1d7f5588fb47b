/*
 * Loads the settings resource so that callers get an object even when it is missing or unreadable,
 * and can read its flags without a null test. Both faults meet after the try block, where one
 * shared flag limits the logging.
 */
#include "core/startup/UlmokSDKSettings.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"

namespace Corvane::UlmokSDK::Internal {

UlmokSDKSettings UlmokSDKSettings::FromJson(const engine::JsonValue& json) {
    UlmokSDKSettings settings;
    // The qualifier is needed: inside this class a bare FromJson would find the one-argument
    // static member instead.
    engine::FromJson(json, settings);
    return settings;
}

std::shared_ptr<UlmokSDKSettings> UlmokSDKSettings::Load() {
    std::shared_ptr<UlmokSDKSettings> settings;
    std::string fault;
    bool isError = false;
    try {
        settings = engine::ResourceCatalogue::Current().LoadBuiltin<UlmokSDKSettings>(SETTING_RESOURCES_PATH);
        if (!settings)
            fault = "[UlmokSDKSettings] There are no settings at " + std::string(SETTING_RESOURCES_PATH) +
                    ": analytics, social network and studio logo are off";
    } catch (const std::exception&) {
        // The error's own text may quote the file (a parse error shows what it last read),
        // and the file holds the SDK keys: name only the path.
        fault = "[UlmokSDKSettings] The settings at " + std::string(SETTING_RESOURCES_PATH) +
                " cannot be read: analytics, social network and studio logo are off";
        isError = true;
    }
    if (settings) return settings;
    // The flag silences only the log; later calls still try the resource again.
    if (!_faultReported) {
        _faultReported = true;
        // The flag is static and outlives the engine, so shutdown clears it and the next run can
        // report again. Registering inside this branch adds one callback per reported fault.
        engine::Engine::Current().AddShutdownCallback([] { _faultReported = false; });
        if (isError)
            engine::Debug::LogError(fault);
        else
            engine::Debug::LogWarning(fault);
    }
    return std::make_shared<UlmokSDKSettings>();
}

} // namespace Corvane::UlmokSDK::Internal
