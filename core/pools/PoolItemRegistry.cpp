/*
 * Keeps the list of pooled classes in one function-local static, which Install replaces whole and
 * Find searches in order, ignoring case.
 */
#include "core/pools/PoolItemRegistry.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace General {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Passing both ends makes names of different lengths unequal, so a mere prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::vector<PoolItemRegistry::PooledClass>& PoolItemRegistry::Installed() {
    static std::vector<PooledClass> classes;
    return classes;
}

const std::vector<PoolItemRegistry::PooledClass>& PoolItemRegistry::Classes() { return Installed(); }

void PoolItemRegistry::Install(std::vector<PooledClass> classes) { Installed() = std::move(classes); }

// The result points into the list, so it holds only until the next Install.
const PoolItemRegistry::PooledClass* PoolItemRegistry::Find(std::string_view className) {
    for (const PooledClass& pooled : Classes())
        if (EqualsIgnoringCase(pooled.Name, className)) return &pooled;
    return nullptr;
}

} // namespace General
