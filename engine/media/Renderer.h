#pragma once
// Renderer: draws a primitive shape at its object's transform with a material. It is
// drawn while it is active and enabled. Its material is shared until the renderer's own
// colour is changed or material() is asked for: then the renderer takes a copy of its own,
// so tints of one object never reach another one that shared the material.

#include <memory>

#include "engine/base/Color.h"
#include "engine/media/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Unit-sized shapes around the object's origin: a 1 m cube, a sphere of 1 m diameter, a
// capsule and a cylinder 2 m tall and 1 m across (along Y), a 10 m × 10 m plane facing up,
// a 1 m quad facing -Z.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Renderer final : public Component {
public:
    Renderer() = default;
    explicit Renderer(PrimitiveType shape, std::shared_ptr<Material> material = nullptr)
        : _shape(shape), _sharedMaterial(std::move(material)) {}

    PrimitiveType shape() const noexcept { return _shape; }

    // The material as assigned; replacing it drops the renderer's own copy.
    const std::shared_ptr<Material>& sharedMaterial() const noexcept { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own material, copied from the shared one (or made white) on first use.
    Material& material();
    bool hasOwnMaterial() const noexcept { return _ownMaterial != nullptr; }

    // The colour it is drawn with: its own material's, else the shared one's, else white.
    Color color() const noexcept;
    // Sets the colour of the renderer's own material.
    void SetColor(const Color& color) { material().SetColor(color); }

    bool isVisible() const noexcept { return isActiveAndEnabled(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveType _shape = PrimitiveType::Cube;
    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _ownMaterial;
};

} // namespace engine
