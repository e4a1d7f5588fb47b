#pragma once
// The tutorial record: one row per tutorial step, in the order in which the steps run.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct StepTutorial {
    Enumerators::TutorialStep name{};
    bool completed = false;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("name", &StepTutorial::name),
                               engine::Field("completed", &StepTutorial::completed));
    }
    bool operator==(const StepTutorial&) const = default;
};

// Saved half, file "TutorialDataJson".
class TutorialDataJson : public SimpleData {
public:
    std::vector<StepTutorial> Steps;

    static constexpr auto Fields() { return std::make_tuple(engine::Field("Steps", &TutorialDataJson::Steps)); }

    // A step that is not one of the tutorial's steps (the tutorial controller cannot run it),
    // described for the log; empty when every row names a step.
    std::string FindValueOutOfRange() const;
};

// Constant half: the tutorial has no constant tuning.
class TutorialDataScriptable : public SimpleData {
public:
    static constexpr auto Fields() { return std::tuple<>(); }
};

// Runtime record, owned by the tutorial controller. Its rows are its own copies, so marking
// steps never changes the new-game asset.
class TutorialData : public IData {
public:
    TutorialData(const std::shared_ptr<SimpleData>& tutorialDataJson,
                 const std::shared_ptr<SimpleData>& tutorialDataScriptable);

    std::string GetDataJson() const override;

    std::vector<StepTutorial> Steps;
};

template <>
struct DataInfo<TutorialData> {
    using Json = TutorialDataJson;
    using Scriptable = TutorialDataScriptable;
};

template <>
struct DataName<TutorialDataJson> : DataNameOf<DataName<TutorialDataJson>> {
    static constexpr std::string_view Value = "TutorialDataJson";
};

} // namespace Data
