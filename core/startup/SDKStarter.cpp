/*
 * Boots the game scene behind a timed intro. Start begins a load that may not activate yet, the
 * StartUp coroutine times the intro, and InitializeUlmokSDK lets the load go. They share
 * _asyncOperation, which therefore has to be set before the routine is started.
 */
#include "core/startup/SDKStarter.h"

#include <string>

#include "core/tools/TaskManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Engine.h"
#include "engine/task/Tasks.h"

namespace Corvane::UlmokSDK {

void SDKStarter::Start() {
    if (_intro) _intro->SetActive(false);
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (!scenes.IsRegistered(GameSceneBuildIndex)) {
        engine::Debug::LogError("[SDKStarter] There is no game scene (build index " +
                                std::to_string(GameSceneBuildIndex) + ") to load: the application quits");
        engine::Application::Quit();
        return;
    }
    _asyncOperation = scenes.LoadSceneAsync(GameSceneBuildIndex);
    _asyncOperation->allowSceneActivation = false;
    engine::task::Task<> routine = StartUp(this);
    engine::task::Bind(gameObject(), routine);
    routine.Forget();
}

// The handle is taken by value so that the coroutine frame keeps its own copy across the wait.
engine::task::Task<> SDKStarter::StartUp(engine::Ref<SDKStarter> self) {
    if (self->_intro) self->_intro->SetActive(true);
    co_await Tools::TaskManager::WaitUntilDelay(IntroSeconds);
    if (self->_intro) self->_intro->SetActive(false);
    self->InitializeUlmokSDK();
}

void SDKStarter::InitializeUlmokSDK() {
    if (_ulmokSDK) {
        _ulmokSDK->SetActive(true);
        // This comes before activation is allowed: the game scene replaces the boot scene, and the
        // SDK object has to outlive it.
        engine::DontDestroyOnLoad(*_ulmokSDK);
    }
    _asyncOperation->allowSceneActivation = true;
}

} // namespace Corvane::UlmokSDK
