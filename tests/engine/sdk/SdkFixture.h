#pragma once
// An engine whose preferences (and so the stand-ins' call logs) live in a fresh folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

class SdkEngineTest : public EngineTest {
protected:
    SdkEngineTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "sdk_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests
        saveDir_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(saveDir_);
        std::filesystem::create_directories(saveDir_);
        RestartEngine();
    }
    ~SdkEngineTest() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }

    // A new engine on the same save folder: the next run of the game on this device.
    void RestartEngine(std::optional<std::filesystem::path> dataDir = std::nullopt) {
        engine_.reset();
        engine::EngineOptions options;
        options.saveDir = saveDir_;
        options.dataDir = std::move(dataDir);
        engine_ = std::make_unique<engine::Engine>(options);
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every captured engine log line, joined.
    std::string AllLogText() const {
        std::string out;
        for (const auto& line : log_.lines()) out += line.text + "\n";
        return out;
    }

    std::filesystem::path saveDir_;
};
