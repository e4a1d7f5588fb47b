// A presenter whose construction fails after it has bound itself to its view (the view's
// Init threw, or the presenter's own steps did) leaves the view without a presenter: the
// view's later destruction reaches nothing that is gone.

#include <gtest/gtest.h>

#include "core/presenters/PresenterView.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace {

class FailingPresenter;

class FailingView final : public General::SimplePresenterView<FailingPresenter, FailingView> {
public:
    void Init() override {
        if (failInInit) throw engine::InvalidOperationException("the view cannot start");
    }
    bool failInInit = false;
};

class FailingPresenter final : public General::SimplePresenter<FailingPresenter, FailingView> {
public:
    explicit FailingPresenter(FailingView& view) : SimplePresenter(view) {
        throw engine::InvalidOperationException("the presenter cannot start");
    }
};

using PresenterConstructionTest = testsupport::EngineTest;

TEST_F(PresenterConstructionTest, AFailedConstructionLeavesTheViewUnboundAndItsDestructionSafe) {
    for (bool failInInit : {true, false}) {
        SCOPED_TRACE(failInInit ? "the view's Init threw" : "the presenter's own steps threw");
        engine::GameObject& object = world().CreateGameObject("View");
        auto& view = object.AddComponent<FailingView>();
        view.failInInit = failInInit;
        RunFrames(1);
        ASSERT_TRUE(view.awoken());
        EXPECT_THROW(static_cast<Managers::Interfaces::IView&>(view).Instantiate({}),
                     engine::InvalidOperationException);
        EXPECT_FALSE(view.HasPresenter());
        engine::Destroy(&object);
        RunFrames(1);
    }
}

} // namespace
