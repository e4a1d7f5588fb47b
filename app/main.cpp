// The gladiator executable. The game's start-up is not built yet; this program says so.
#include <cstdio>

int main() {
    std::puts("gladiator: the engine is under construction and the game cannot start yet.");
    std::puts("Run scripts/test.sh to build and run the test suites.");
    return 0;
}
