#pragma once
// The presenter/view base. A view is a scene component on an instantiated template that
// holds the scene references; its presenter is a plain object with the logic. The two are
// made together (the view's Instantiate builds the presenter, whose base constructor binds
// itself into the view and runs the view's Init) and torn down together: destroying the
// view's object, by any road, makes the presenter release the resource instance.
//
// Ownership: the view holds its presenter through a shared pointer and hands another to the
// caller, so a presenter lives while its view lives or while its owner keeps it; the
// presenter reaches its view through a Ref, which reads empty once the view is gone.
//
// The view's Init runs inside the base presenter's constructor, before the derived
// presenter's constructor steps: Init may use the view's own references and
// HasPresenter(), never Presenter() (the derived presenter does not
// exist yet) nor anything of the derived presenter.

#include <any>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/presenters/PrefabInfo.h"
#include "core/tools/ObjectArgs.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tools {
class ResourceLoader;
}

namespace Managers::Interfaces {

class IPresenter {
public:
    virtual ~IPresenter() = default;
    virtual bool IsActive() const = 0;
    virtual void SetParent(engine::Transform* parent) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void Translate(const glm::vec3& pos) = 0;
    virtual void Destroy() = 0;
};

class IView {
public:
    virtual ~IView() = default;
    // Creates and binds the presenter; the caller shares its ownership.
    virtual std::shared_ptr<IPresenter> Instantiate(const Tools::ObjectArgs& args) = 0;
    virtual void SetPresenter(IPresenter* presenter) = 0;
};

} // namespace Managers::Interfaces

namespace General {

bool ReleaseViewInstance(engine::GameObject& instance);

namespace Detail {
// The extra constructor arguments of a presenter (after the view): `P::ConstructorArgs`
// when it declares them, else none.
template <class P>
struct ExtraArgs {
    using type = std::tuple<>;
};
template <class P>
    requires requires { typename P::ConstructorArgs; }
struct ExtraArgs<P> {
    using type = typename P::ConstructorArgs;
};

template <class P, class TV, class... A, std::size_t... I>
std::shared_ptr<P> Construct(TV& view, const Tools::ObjectArgs& args, std::tuple<A...>*, std::index_sequence<I...>) {
    auto missing = [] {
        return engine::MissingMethodException(
            fmt::format("Constructor on type '{}' not found.", engine::FullTypeName<P>()));
    };
    if (args.size() != sizeof...(A)) throw missing();
    // Each argument must hold exactly the declared parameter type.
    if (((std::any_cast<A>(&args[I]) == nullptr) || ...)) throw missing();
    return std::make_shared<P>(view, *std::any_cast<A>(&args[I])...);
}
} // namespace Detail

// Builds a presenter of type P from (view, args...), matching the arguments against the
// presenter's declared extra constructor arguments; a mismatch is the platform's
// construction error (MissingMethodException).
template <class P, class TV>
std::shared_ptr<P> CreatePresenter(TV& view, const Tools::ObjectArgs& args) {
    using Extra = typename Detail::ExtraArgs<P>::type;
    return Detail::Construct<P>(view, args, static_cast<Extra*>(nullptr),
                                std::make_index_sequence<std::tuple_size_v<Extra>>{});
}

template <class TP, class TV>
class SimplePresenterView;

template <class TP, class TV>
class SimplePresenter : public Managers::Interfaces::IPresenter {
public:
    ~SimplePresenter() override = default;
    SimplePresenter(const SimplePresenter&) = delete;
    SimplePresenter& operator=(const SimplePresenter&) = delete;

    bool IsDestroyed() const noexcept { return _isDestroyed; }

    // Whether the view's object is itself active.
    bool IsActive() const override { return View().gameObject().activeSelf(); }
    // Re-parents the view without keeping its world position.
    void SetParent(engine::Transform* parent) final { View().transform().SetParent(parent, false); }
    void SetActive(bool active) override { View().SetActive(active); }
    // Moves the view along its own axes.
    void Translate(const glm::vec3& pos) final { View().transform().Translate(pos, engine::Space::Self); }
    virtual void SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot) {
        View().transform().SetPositionAndRotation(pos, rot);
    }
    void Destroy() override {
        _isDestroyed = true;
        if (TV* view = _view.Get()) engine::Destroy(view->gameObject());
    }
    // Hands the view's instance back to the resource loader while the view is still alive.
    virtual void OnDestroy() {
        if (TV* view = _view.Get()) ReleaseViewInstance(view->gameObject());
    }

protected:
    explicit SimplePresenter(TV& view) : _view(view) {
        static_cast<Managers::Interfaces::IView&>(view).SetPresenter(this);
        view.Init();
    }

    // The bound view; a MissingReferenceException once it is gone.
    TV& View() const { return *_view; }
    const engine::Ref<TV>& ViewRef() const noexcept { return _view; }

private:
    engine::Ref<TV> _view;
    bool _isDestroyed = false;
};

template <class TP, class TV>
class SimplePresenterView : public engine::Component, public Managers::Interfaces::IView {
public:
    // The bound presenter; nullptr until bound. Valid once the presenter is constructed.
    TP* Presenter() const noexcept { return _presenter ? static_cast<TP*>(_presenter) : nullptr; }
    bool HasPresenter() const noexcept { return _presenter != nullptr; }

    std::shared_ptr<Managers::Interfaces::IPresenter> Instantiate(const Tools::ObjectArgs& args) override {
        using Chosen = Tools::PresenterTypeOf<TV, TP>;
        try {
            auto presenter = CreatePresenter<Chosen>(static_cast<TV&>(*this), args);
            _owned = presenter;
            return presenter;
        } catch (...) {
            // A presenter whose construction failed (its view's Init or its own steps threw)
            // is gone: the view must not reach it later, at its destruction say.
            _presenter = nullptr;
            throw;
        }
    }

    virtual void Init() = 0;
    virtual void SetActive(bool active) { gameObject().SetActive(active); }

private:
    void SetPresenter(Managers::Interfaces::IPresenter* presenter) override {
        // Called from the base presenter's constructor: the presenter is a
        // SimplePresenter<TP, TV> under construction, which is all this test can see.
        auto* typed = dynamic_cast<SimplePresenter<TP, TV>*>(presenter);
        if (typed == nullptr) throw engine::InvalidCastException();
        _presenter = typed;
    }

protected:
    // The destroy notification: the presenter's own OnDestroy releases the instance.
    void OnDestroy() override {
        if (_presenter == nullptr) return;
        auto keepAlive = _owned;
        _presenter->OnDestroy();
    }

private:
    SimplePresenter<TP, TV>* _presenter = nullptr;
    std::shared_ptr<TP> _owned;
};

template <class TP, class TV>
class SimpleUIPresenter : public SimplePresenter<TP, TV> {
protected:
    explicit SimpleUIPresenter(TV& view) : SimplePresenter<TP, TV>(view) {}
};

template <class TP, class TV>
class SimpleUIPresenterView : public SimplePresenterView<TP, TV> {
public:
    engine::RectTransform* rectTransform() const noexcept { return _rectTransform.Get(); }
    void Init() override { _rectTransform = this->template GetComponent<engine::RectTransform>(); }

private:
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace General
