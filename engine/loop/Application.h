#pragma once
// What the game asks of the platform: which platform it runs on, the target frame rate,
// the persistent data directory, and whether a quit was requested.

#include <filesystem>
#include <string>

namespace engine {

class IntPreferences;

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::filesystem::path& persistentDataPath();
    static bool isPlaying();
    // The integer preferences of the running engine (one file in the data directory).
    static IntPreferences& preferences();
    // Requests the end of the run: components get OnApplicationQuit at the end of the frame.
    static void Quit();
};

const char* ToString(RuntimePlatform platform);

} // namespace engine
