#pragma once
// Material: what a renderer draws its shape with. Materials are shared: assets hold them
// and renderers point at them; a renderer that changes its own colour first takes a copy
// of its own (see Renderer::material). A material is an Object, so tweens can target it.

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine {

class Material final : public Object {
public:
    explicit Material(std::string name = "Material", Color color = {}) : _name(std::move(name)), _color(color) {}

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& color) noexcept { _color = color; }

    // A new material with the same settings, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(_name + " (Instance)", _color); }

private:
    std::string _name;
    Color _color;
};

} // namespace engine
