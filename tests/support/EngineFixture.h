#pragma once
// A fresh engine per test, started as the game starts it, with the log captured and kept off the
// console.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/GameSetup.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineTest() { engine::Log::SetConsoleEnabled(false); }
    ~EngineTest() override { engine::Log::SetConsoleEnabled(true); }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    engine::Engine& Engine() { return *engine_; }

    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
};
