// shooter: the game's executable. It runs the loop on a fixed frame time, so a run is a pure
// function of its arguments: in a window when the build has one and a display is there, else
// headless.
#include <atomic>
#include <csignal>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Runner.h"

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cout << parsed.out;
        if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
        return parsed.exitCode;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return Run(*parsed.options, std::cout, std::cerr, &stopRequested).exitCode;
}
