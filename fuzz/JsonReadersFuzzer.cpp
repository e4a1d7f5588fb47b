// libFuzzer entry of the JSON readers (see JsonReaders.h). Built by the "fuzz" preset;
// scripts/fuzz.sh runs it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/JsonReaders.h"

namespace {

std::unique_ptr<fuzzing::JsonReaders> readers;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    readers =
        std::make_unique<fuzzing::JsonReaders>(GLADIATOR_SOURCE_DIR "/content/assets/CharacteristicDataStanding.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readers->ReadAll(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
