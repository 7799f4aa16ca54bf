// A save written to a real preference file and read back by the next run.
#include "game/userdata/UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "game/core/GameSetup.h"
#include "tests/game/userdata/UserDataFixture.h"

namespace {

using namespace userdata_test;
namespace fs = std::filesystem;

class UserDataFileTest : public UserDataTest {
protected:
    UserDataFileTest() {
        dir_ = fs::temp_directory_path() / ("shooter-userdata-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        StartRun();
    }
    ~UserDataFileTest() override {
        engine_.reset();
        fs::remove_all(dir_);
    }

    // A new process, as far as the save can tell: a fresh engine on the same folder, fresh shared values.
    void StartRun() {
        engine_.reset();
        engine::EngineOptions options = GameEngineOptions();
        options.saveDir = dir_;
        engine_ = std::make_unique<engine::Engine>(options);
        events_ = GUIManager::Events::Create();
    }

    // What is on disk once the store's writer has finished what the frames handed it.
    std::string FileText() const {
        engine_->prefs().WaitForWrites();
        std::ifstream in(dir_ / engine::Prefs::kFileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(UserDataFileTest, ASaveSurvivesTheNextRun) {
    {
        auto data = Make();
        events_.softCurrency->SetValue(321);
        events_.companyLevel->SetValue(6);
        data->BuyWeapon(kRifle);
        data->EquipWeapon(kRifle, TypeLevel::Shootout);
        data->AddUserAmount(ItemCount(ItemIds::Tool, 3));
        data->SaveTutorStep(TypeTutorial::GrenadeTutorial);
        data->VibrationOn(false);
        Frames(1);  // the store writes at the end of the frame
        EXPECT_NE(FileText().find("ProgressKey"), std::string::npos);
        data->Dispose();
    }

    StartRun();
    auto data = Make();
    EXPECT_EQ(events_.softCurrency->Value(), 321);
    EXPECT_EQ(events_.companyLevel->Value(), 6);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kRifle);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperA);
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 3);
    EXPECT_TRUE(data->TutorPassed(TypeTutorial::GrenadeTutorial));
    EXPECT_FALSE(data->VibrationOn());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
