#pragma once
#include <filesystem>
namespace engine { inline std::filesystem::path DefaultPersistentDataPath() { return "/tmp/gl"; } }
