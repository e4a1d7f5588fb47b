#pragma once
// The fixture every engine and game test uses: a fresh engine per test with the log
// captured and the persistent data directory in a temporary folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"

namespace testsupport {

// A temporary folder removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const noexcept { return _path; }

private:
    std::filesystem::path _path;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    // Tears the engine down before the derived fixture's members go, so that OnDestroy
    // callbacks can still use them. Fixtures that override TearDown call this one last.
    void TearDown() override;

    // Replaces the engine by a new one with these options (the data path defaults to the
    // fixture's temporary folder).
    void ResetEngine(engine::EngineOptions options = {});

    engine::Engine& engine() { return *_engine; }
    engine::World& world() { return _engine->world(); }

    void RunFrames(int frames) { _engine->Run(frames); }
    // The animators of the current engine record the calls made on them, for tests that
    // read Animator::calls().
    void RecordAnimatorCalls() { _engine->GetModule<engine::AnimationModule>().SetRecordCalls(true); }
    // Runs frames until the predicate holds; fails the test when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600);

    // Log lines captured since the test started.
    std::vector<std::string> Errors() const { return _log.Errors(); }
    std::vector<std::string> Warnings() const { return _log.Warnings(); }
    const std::vector<engine::LogEntry>& LogEntries() const { return _log.Entries(); }
    void ClearLog() { _log.Sink().Clear(); }

    const std::filesystem::path& dataDir() const { return _dataDir.path(); }

private:
    engine::ScopedLogCapture _log;
    TempDir _dataDir;
    std::unique_ptr<engine::Engine> _engine;
};

} // namespace testsupport
