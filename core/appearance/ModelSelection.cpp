/*
 * Switches between alternative models by remembering the list index of the shown one and toggling
 * the scene objects.
 */
#include "core/appearance/ModelSelection.h"

#include "engine/base/Errors.h"

namespace General {

void ModelSelection::SetModel(int id) {
    const std::size_t chosen = SelectById(_model, id);
    // Choosing the current id again hides its object and then shows it, so hiding must come first
    // for it to end up visible.
    if (_current) _model[*_current].SetActive(false);
    _current = chosen;
    _model[chosen].SetActive(true);
}

void ModelSelection::DisableEverything() {
    for (const Model& model : _model) model.SetActive(false);
}

int ModelSelection::GetCurrentId() const {
    const Model* current = Current();
    if (current == nullptr) throw engine::NullReferenceException();
    return current->Id();
}

const Model* ModelSelection::Current() const noexcept { return _current ? &_model[*_current] : nullptr; }

} // namespace General
