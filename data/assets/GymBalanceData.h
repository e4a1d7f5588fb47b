#pragma once
// Key "GymBalanceData": the gym's price and limit tables for attack, defense and health, and
// their import from the designers' "TrainingData" table.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct Balance {
    int level = 0; // a fame level
    int cost = 0;  // coins for the next purchase while the bought amount is below this row's limit
    int limit = 0; // the bought amount a player may reach at this row's fame level

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("level", &Balance::level), engine::Field("cost", &Balance::cost),
                               engine::Field("limit", &Balance::limit));
    }
    bool operator==(const Balance&) const = default;
};

// One characteristic's table. The value 1000000 stands for a missing row: as a price it is
// more than a player can pay, as a limit it never bars, as a level it is never reached.
struct GymBalance {
    static constexpr int MissingRow = 1000000;

    int step = 0; // the amount one purchase adds
    std::vector<Balance> Balances;

    // The cost of the first row whose limit is greater than the amount already bought.
    int GetCost(int currentBonus) const;
    // The limit of the first row of that fame level.
    int GetLimit(int level) const;
    // The level of the first row whose limit is greater than `limit`: the fame level that
    // lifts a bar at that limit.
    int GetComingChange(int limit) const;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("step", &GymBalance::step),
                               engine::Field("Balances", &GymBalance::Balances));
    }
};

// One row of the "TrainingData" import table.
struct GymBalanceDataParameterUtility {
    std::string type; // "attack", "defense" or "health"
    int level = 0;
    int price = 0;
    int bonus = 0;

    static constexpr auto Fields() {
        using T = GymBalanceDataParameterUtility;
        return std::make_tuple(engine::Field("type", &T::type), engine::Field("level", &T::level),
                               engine::Field("price", &T::price), engine::Field("bonus", &T::bonus));
    }
};

// The root of the "TrainingData" import table.
struct GymBalanceDataUtility {
    std::vector<GymBalanceDataParameterUtility> Training;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Training", &GymBalanceDataUtility::Training));
    }
};

template <>
struct DataName<GymBalanceDataUtility> : DataNameOf<DataName<GymBalanceDataUtility>> {
    static constexpr std::string_view Value = "TrainingData";
};

class GymBalanceData : public ConfigurationAsset {
public:
    GymBalance Attack;
    GymBalance Defense;
    GymBalance Health;

    // Replaces the three tables' rows by those of the "TrainingData" file in the data
    // directory: rows of type exactly "attack", "defense" and "health" in file order (level,
    // price as cost, bonus as limit); other types are dropped and the steps stay. A missing
    // file is a NullReferenceException and a damaged one the data manager's read error; the
    // tables are then left as they were.
    // The file is read by the reader the game's tables install (the data manager's
    // LoadJsonOrNull); with none installed there is no file.
    void UpdateGymDatabase();
    using TrainingImportReader = std::shared_ptr<GymBalanceDataUtility> (*)();
    static void SetTrainingImportReader(TrainingImportReader reader) noexcept { _trainingImportReader = reader; }

    static GymBalanceData FromJson(const engine::JsonValue& json) {
        GymBalanceData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Attack", &GymBalanceData::Attack),
                               engine::Field("Defense", &GymBalanceData::Defense),
                               engine::Field("Health", &GymBalanceData::Health));
    }

private:
    static inline TrainingImportReader _trainingImportReader = nullptr;
};

} // namespace Data
