/*
 * Groups the popup texts in two nested structs inside one asset. FromJson starts from an asset
 * with empty texts and passes it to the engine's reader, and the Fields() tables pair each JSON
 * name with the member that receives it.
 */
#pragma once
// Key "UIData": the texts of the coliseum and gym popups.

#include <string>
#include <tuple>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct ColiseumPopupData {
    std::string Massage; // the arena invitation

    // The quoted name must match the data file's spelling, so renaming the member alone leaves the
    // file format unchanged.
    static constexpr auto Fields() { return std::make_tuple(engine::Field("Massage", &ColiseumPopupData::Massage)); }
};

struct GymPopupData {
    std::string MassageBarbell;     // the barbell sells health
    std::string MassageMakiwara;    // the makiwara sells defense
    std::string MassagePunchingBag; // the punching bag sells attack

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("MassageBarbell", &GymPopupData::MassageBarbell),
                               engine::Field("MassageMakiwara", &GymPopupData::MassageMakiwara),
                               engine::Field("MassagePunchingBag", &GymPopupData::MassagePunchingBag));
    }
};

class UIData : public ConfigurationAsset {
public:
    // Returned by value, so a caller that edits the result does not change the asset.
    ColiseumPopupData coliseumPopupData() const { return _coliseumPopupData; }
    GymPopupData gymPopupData() const { return _gymPopupData; }

    static UIData FromJson(const engine::JsonValue& json) {
        UIData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        // Being a member, this can point at the private fields below.
        return std::make_tuple(engine::Field("_coliseumPopupData", &UIData::_coliseumPopupData),
                               engine::Field("_gymPopupData", &UIData::_gymPopupData));
    }

private:
    ColiseumPopupData _coliseumPopupData;
    GymPopupData _gymPopupData;
};

} // namespace Data
