#pragma once
// Key "ColorNPC": the arena opponents' colours by id, and the materials that customers get
// one of at random.

#include <string>
#include <tuple>
#include <vector>

#include "data/model/DataModel.h"
#include "engine/base/Color.h"
#include "engine/storage/Json.h"

// A colour in data files: {"r":1.0,"g":0.5,"b":0.0,"a":1.0}.
template <>
struct engine::JsonFields<engine::Color> {
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("r", &engine::Color::r), engine::Field("g", &engine::Color::g),
                               engine::Field("b", &engine::Color::b), engine::Field("a", &engine::Color::a));
    }
};

namespace Data {

struct ColorType {
    int id = 0;
    engine::Color color;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("id", &ColorType::id), engine::Field("color", &ColorType::color));
    }
};

// A rendering material as the data names it: its name and its base colour, which a
// customer's renderer takes over.
struct Material {
    std::string name;
    engine::Color color;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("name", &Material::name), engine::Field("color", &Material::color));
    }
    bool operator==(const Material&) const = default;
};

class ColorNPC : public ConfigurationAsset {
public:
    const std::vector<ColorType>& colors() const { return _colors; }
    const std::vector<Material>& materials() const { return _materials; }

    // The colour of the first row with that id; the first row's colour when none has it.
    // An empty table is an InvalidOperationException.
    engine::Color GetColorById(int id) const;

    // A material drawn with equal chances from the shared random source. An empty list is
    // an InvalidOperationException.
    Material GetRandomMaterialPresenter() const;

    static ColorNPC FromJson(const engine::JsonValue& json) {
        ColorNPC asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("_colors", &ColorNPC::_colors),
                               engine::Field("_materials", &ColorNPC::_materials));
    }

private:
    std::vector<ColorType> _colors;
    std::vector<Material> _materials;
};

} // namespace Data
