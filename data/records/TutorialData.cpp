/*
 * Checks, repairs and saves the list of tutorial steps. FindValueOutOfRange reports a row with an
 * undefined step, and the constructor then brings the rows to one per step, logging a warning if
 * it had to change anything. GetDataJson writes the mended list.
 */
#include "data/records/TutorialData.h"

#include <cstddef>
#include <set>

#include "engine/base/Log.h"

namespace Data {

// Stops at the first bad row and gives its zero-based index. The constructor does not repeat this
// check and would keep such a row.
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
    // The result is not needed, as there is no tuning to copy; the call remains for the checks
    // HalfCast makes on its argument.
    HalfCast<TutorialDataScriptable>(tutorialDataScriptable);
    // One row per step: a repeated row is dropped (the first one counts) and a missing step
    // is added, not completed, after the others, so the tutorial neither repeats nor stalls.
    std::set<Enumerators::TutorialStep> seen;
    int dropped = 0;
    Steps.reserve(saved.Steps.size());
    for (const StepTutorial& step : saved.Steps) {
        // With saved rows A done, B, A not done and a missing C, the result is A done, B, C not
        // done: one dropped, one added.
        if (!seen.insert(step.name).second) {
            ++dropped;
            continue;
        }
        Steps.push_back({step.name, step.completed});
    }
    int added = 0;
    for (const auto step : Enumerators::Values<Enumerators::TutorialStep>()) {
        if (seen.count(step) != 0) continue;
        Steps.push_back({step, false});
        ++added;
    }
    if (dropped != 0 || added != 0)
        engine::Debug::LogWarning("[TutorialData] The tutorial rows were mended: " + std::to_string(dropped) +
                                  " repeated row(s) dropped, " + std::to_string(added) +
                                  " missing step(s) added as not completed");
}

std::string TutorialData::GetDataJson() const {
    TutorialDataJson saved;
    saved.Steps = Steps;
    return engine::Serialize(saved);
}

} // namespace Data
