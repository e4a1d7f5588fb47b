/*
 * Gives each test a temporary folder and an engine that can be rebuilt mid-test while the folder,
 * and so the files saved in it, stays for the next engine.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("gladiator-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // False means the folder already exists, perhaps left by an earlier process with the same
        // id, so the next number is tried.
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

EngineTest::EngineTest() { ResetEngine(); }

EngineTest::~EngineTest() { _engine.reset(); }

void EngineTest::TearDown() { _engine.reset(); }

void EngineTest::ResetEngine(engine::EngineOptions options) {
    // The old engine goes before the new one is built.
    _engine.reset();
    if (options.dataPath.empty()) options.dataPath = _dataDir.path();
    _engine = std::make_unique<engine::Engine>(std::move(options));
}

bool EngineTest::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    const bool held = _engine->RunUntil(predicate, maxFrames);
    EXPECT_TRUE(held) << "condition not reached within " << maxFrames << " frames";
    return held;
}

} // namespace testsupport
