#pragma once
// Where a benchmark's frames allocate: a recorder of the call stacks of heap allocations,
// which a benchmark's replaced operator new calls (RecordAllocationSite) while recording is
// on, and a printer that names the sites by their innermost game or engine functions (from
// the program's own symbols, so it wants a build that keeps them).

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

inline constexpr int kSiteDepth = 24;
struct Site {
    void* frames[kSiteDepth];
    int depth;
};

// Keeps the call stacks of the allocations made while it is on, up to its capacity.
class SiteRecorder {
public:
    explicit SiteRecorder(std::size_t capacity) { _sites.reserve(capacity); }
    void SetOn(bool on) noexcept { _on = on; }
    void Record() {
        if (!_on) return;
        _on = false; // the recorder's own work is not recorded
        Site site{};
        site.depth = backtrace(site.frames, kSiteDepth);
        if (_sites.size() < _sites.capacity()) _sites.push_back(site);
        _on = true;
    }
    const std::vector<Site>& sites() const noexcept { return _sites; }

private:
    std::vector<Site> _sites;
    bool _on = false;
};

// The recorder that RecordAllocationSite reaches, while one is installed.
inline SiteRecorder* g_siteRecorder = nullptr;
[[gnu::noinline]] inline void RecordAllocationSite() {
    if (g_siteRecorder != nullptr) g_siteRecorder->Record();
}

// The program's function symbols by address (from `nm`, so that functions the dynamic symbol
// table does not export are named too).
class Symbols {
public:
    Symbols() {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        Dl_info info{};
        if (error || dladdr(reinterpret_cast<void*>(&RecordAllocationSite), &info) == 0) return;
        _base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        const std::string command = "nm -C --defined-only '" + program.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            char* end = nullptr;
            const unsigned long long address = std::strtoull(line, &end, 16);
            if (end == line || end[0] != ' ' || std::strchr("tTwW", end[1]) == nullptr) continue;
            std::string name(end + 3);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            _entries.emplace_back(static_cast<std::uintptr_t>(address), std::move(name));
        }
        pclose(pipe);
        std::sort(_entries.begin(), _entries.end());
    }
    std::string Name(void* address) const {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(address) - _base;
        auto it = std::upper_bound(_entries.begin(), _entries.end(), std::make_pair(offset, std::string()),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        if (it == _entries.begin()) return {};
        return std::prev(it)->second;
    }

private:
    std::uintptr_t _base = 0;
    std::vector<std::pair<std::uintptr_t, std::string>> _entries;
};

// The game's and the engine's own functions (not the standard library's, nor the counting's).
inline bool OwnFrame(const std::string& name) {
    if (name.empty()) return false;
    for (const char* prefix : {"std::", "__gnu_cxx::", "operator new",
                               "void* std::", "benchsupport::", "(anonymous namespace)::Allocate", "benchmark::"})
        if (name.rfind(prefix, 0) == 0) return false;
    for (const char* space : {"engine::", "General::", "Managers::", "Tools::", "Data::", "UIElements::", "Corvane::"})
        if (name.find(space) != std::string::npos) return true;
    return false;
}

// Prints the sites of `sites`, grouped by their `ownFrames` innermost own functions (three
// unless the environment's ALLOC_SITE_FRAMES says more; ALLOC_SITE_ALL counts the standard
// library's functions too), most first.
inline void PrintSites(const char* title, const std::vector<Site>& sites, std::size_t frames) {
    int ownFrames = 3;
    if (const char* wanted = std::getenv("ALLOC_SITE_FRAMES")) ownFrames = std::clamp(std::atoi(wanted), 1, kSiteDepth);
    const bool everyFrame = std::getenv("ALLOC_SITE_ALL") != nullptr; // the library's functions too
    const Symbols symbols;
    std::map<std::string, int> counts;
    for (const Site& site : sites) {
        std::string key;
        int own = 0;
        for (int i = 0; i < site.depth && own < ownFrames; ++i) {
            const std::string name = symbols.Name(site.frames[i]);
            if (!(everyFrame ? !name.empty() : OwnFrame(name))) continue;
            key += (own == 0 ? "" : "  <-  ") + name.substr(0, 110);
            ++own;
        }
        ++counts[key.empty() ? "(no game or engine frame)" : key];
    }
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto& [key, count] : counts) ranked.emplace_back(count, key);
    std::sort(ranked.rbegin(), ranked.rend());
    std::printf("%s: %zu allocations in %zu frames (%.2f a frame), by site:\n", title, sites.size(), frames,
                static_cast<double>(sites.size()) / static_cast<double>(frames));
    for (std::size_t i = 0; i < ranked.size() && i < 100; ++i)
        std::printf("%7d  %s\n", ranked[i].first, ranked[i].second.c_str());
}

} // namespace benchsupport
