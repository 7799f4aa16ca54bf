#pragma once

// Starts the analytics SDK once, before the first scene of the run loads (so before the bootstrap
// stores 0 under "first_start"). A device where the game has run before is reported as an update.

class AnalyticsActivator {
public:
    AnalyticsActivator() = delete;

    static constexpr const char* kFirstStartKey = "first_start";

    static void Activate();
    // The preference "first_start", read with default 1, is 1.
    static bool IsFirstLaunch();
};
