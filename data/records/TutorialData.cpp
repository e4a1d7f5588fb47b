#include "data/records/TutorialData.h"

#include <cstddef>

namespace Data {

std::string TutorialDataJson::FindValueOutOfRange() const {
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        if (!Enumerators::IsDefined(Steps[i].name)) {
            return "Steps[" + std::to_string(i) + "].name is " + Enumerators::ToString(Steps[i].name);
        }
    }
    return {};
}

TutorialData::TutorialData(const std::shared_ptr<SimpleData>& tutorialDataJson,
                           const std::shared_ptr<SimpleData>& tutorialDataScriptable) {
    const auto& saved = HalfCast<TutorialDataJson>(tutorialDataJson);
    HalfCast<TutorialDataScriptable>(tutorialDataScriptable);
    Steps.reserve(saved.Steps.size());
    for (const StepTutorial& step : saved.Steps) Steps.push_back({step.name, step.completed});
}

std::string TutorialData::GetDataJson() const {
    TutorialDataJson saved;
    saved.Steps = Steps;
    return engine::Serialize(saved);
}

} // namespace Data
