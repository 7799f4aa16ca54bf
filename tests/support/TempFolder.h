#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

struct TempFolder {
    std::filesystem::path path;

    // shooter-<prefix>-<pid>-<n>-<test>, with an empty `subfolder` made inside when one is named.
    explicit TempFolder(const std::string& prefix, const std::string& subfolder = "") {
        static int counter = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("shooter-" + prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                (test ? test->name() : "none"));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(subfolder.empty() ? path : path / subfolder);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(path / name, std::ios::binary);
        out << text;
    }
};
