#pragma once
// One run of the game from launch, as the command line asked: the engine on its save and data
// folders, the SDK stand-ins, the game's scenes from the start scene on, the autoplayer when asked,
// the loop, and the terminal's lines (one per event, then a summary). main only parses and calls
// it; tests and benchmarks call it the same way.
#include <atomic>
#include <ostream>

#include "app/CommandLine.h"

struct RunResult {
    int exitCode = 0;
    int played = 0;  // levels that reached a result
    int won = 0;
    int lost = 0;
    long long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

// `stop`, when given, ends the loop once it reads true (an interrupt).
RunResult Run(const RunOptions& options, std::ostream& out, std::ostream& err,
              const std::atomic<bool>* stop = nullptr);
