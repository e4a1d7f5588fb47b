#pragma once
// Small helpers the benchmark programs share: the median of measured batches and a log sink
// that counts lines without keeping them (a kept line would be an allocation).

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace benchsupport {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

class CountingSink final : public engine::ILogSink {
public:
    void Write(engine::LogLevel level, std::string_view message) override {
        ++lines;
        if (level == engine::LogLevel::Error && firstError.empty()) firstError = std::string(message);
    }
    int lines = 0;
    std::string firstError; // the first error line, for a benchmark that stops on a failure
};

} // namespace benchsupport
