#pragma once
// ModelSelection: alternative models (sword and shield variants, bodies...) of which the one
// with a given id is shown. Only SetModel changes which model is current; models that are not
// current keep the visibility they have, so the first SetModel hides nothing.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace General {

// One variant: its id and its scene object.
class Model {
public:
    Model() = default;
    Model(int id, engine::Ref<engine::GameObject> model) : _id(id), _model(std::move(model)) {}

    int Id() const noexcept { return _id; }
    engine::GameObject* Object() const noexcept { return _model.Get(); }
    // Shows or hides the variant's object.
    void SetActive(bool isActive) const { _model->SetActive(isActive); }

private:
    int _id = 0;
    engine::Ref<engine::GameObject> _model;
};

class ModelSelection final : public engine::Component {
public:
    ModelSelection() = default;
    explicit ModelSelection(std::vector<Model> models) : _model(std::move(models)) {}

    // Hides the current model's object (when there is one); the current model becomes the
    // first with that id, or the first of all when none has it; shows its object. An empty
    // list is an ArgumentOutOfRangeException "index" and changes nothing.
    void SetModel(int id);
    // Hides every model's object; the current model stays current.
    void DisableEverything();
    // The id of the current model (a NullReferenceException before the first SetModel).
    int GetCurrentId() const;

    const std::vector<Model>& Models() const noexcept { return _model; }
    // The current model, nullptr before the first SetModel.
    const Model* Current() const noexcept;

private:
    std::vector<Model> _model;
    std::optional<std::size_t> _current;
};

// The element with that id, or the first element when none has it. An empty list is an
// ArgumentOutOfRangeException "index".
template <class T>
std::size_t SelectById(const std::vector<T>& items, int id) {
    if (items.empty()) throw engine::ArgumentOutOfRangeException("index", "Index was outside the bounds of the array.");
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Id() == id) return i;
    return 0;
}

} // namespace General
