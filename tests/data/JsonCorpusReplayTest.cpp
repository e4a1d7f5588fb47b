// Replays the fuzzer's checked-in corpus (fuzz/corpus/, which holds every input the fuzzer
// has found a fault with) and the game's own assets through the same JSON readers the
// fuzzer drives, so that the normal suite keeps them sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "fuzz/JsonReaders.h"

namespace {

const std::filesystem::path SourceDir(GLADIATOR_SOURCE_DIR);

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(JsonCorpusReplay, EveryCorpusFileAndAssetPassesTheReaders) {
    const fuzzing::JsonReaders readers((SourceDir / "content" / "assets" / "CharacteristicDataStanding.json").string());
    std::vector<std::filesystem::path> inputs = FilesIn(SourceDir / "fuzz" / "corpus");
    ASSERT_FALSE(inputs.empty()) << "the corpus is missing";
    for (const auto& asset : FilesIn(SourceDir / "content" / "assets")) inputs.push_back(asset);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = engine::File::ReadAllText(input);
        try {
            readers.ReadAll(text);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

} // namespace
