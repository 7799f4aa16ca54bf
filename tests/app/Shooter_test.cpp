// The built executable, run as a person runs it: bad command-line values get one line naming the
// value and exit code 2, before anything is played or written; an autoplayed run from launch plays
// its level, prints what happened and leaves the win in the save.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataFolder.h"
#include "game/core/GameSetup.h"
#include "tests/support/TempFolder.h"

namespace {

// What one run of the executable left behind: its exit code and the full text of both output
// streams.
struct Outcome {
    // Stays negative for a run that did not exit normally, so it can't be mistaken for one of the
    // exit codes the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that can't be opened reads as an empty string, so a missing output file looks the same as
// a silent run.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline that ends the last line adds no empty entry: "a\nb\n" gives two lines, and an empty
// text gives none. Tests can therefore compare the result with a vector of exactly the lines they
// expect.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the built shooter with the arguments (each quoted) from `folder`, its output kept there;
// `input` is what its standard input reads.
Outcome RunShooter(const std::vector<std::string>& args, const std::filesystem::path& folder,
                   const std::string& input = "") {
    // The single quotes keep spaces and shell characters in an argument as they are. A single
    // quote inside an argument would end the quoting, so no test may pass one.
    std::string command = std::string("'") + SHOOTER_BINARY + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    const auto in = folder / "stdin.txt";
    const auto out = folder / "stdout.txt";
    const auto err = folder / "stderr.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it as standard input.
    std::ofstream(in, std::ios::binary) << input;
    command += " <'" + in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // std::system returns a wait status, not the exit code itself: on Linux an exit with 2 comes
    // back as 512, from which WEXITSTATUS takes the 2. That macro has a meaning only when
    // WIFEXITED holds.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    return outcome;
}

struct BadValue {
    const char* name;
    std::vector<std::string> args;  // "{tmp}" stands for the test's scratch folder
    std::string line;               // the one line on the error output, "{tmp}" likewise
};

void PrintTo(const BadValue& c, std::ostream* out) { *out << c.name; }

// Works on its own copy of the text and replaces until no placeholder is left, so one line may
// name the folder more than once.
std::string Fill(std::string text, const std::string& tmp) {
    for (std::size_t at; (at = text.find("{tmp}")) != std::string::npos;) text.replace(at, 5, tmp);
    return text;
}

class BadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValueTest, GetsOneLineAndExitCodeTwo) {
    const BadValue& c = GetParam();
    TempFolder tmp("badvalue");
    // Props for two of the cases: UnwritableSaveFolder asks for a folder below this plain file,
    // and NotADataFolder names the empty folder made next.
    tmp.Write("afile", "x");
    std::filesystem::create_directories(tmp.path / "empty");
    std::vector<std::string> args{"--headless"};
    // A case that tests --save-dir brings its own. The others get one in the scratch folder, which
    // is where the last check looks for a save.
    if (std::find(c.args.begin(), c.args.end(), "--save-dir") == c.args.end())
        args.insert(args.end(), {"--save-dir", (tmp.path / "save").string()});
    for (const auto& arg : c.args) args.push_back(Fill(arg, tmp.path.string()));

    const Outcome outcome = RunShooter(args, tmp.path);
    EXPECT_EQ(outcome.exitCode, 2);
    // Comparing the whole list makes an extra line of log output fail the test, not just a wrong
    // message.
    EXPECT_EQ(Lines(outcome.err), std::vector<std::string>{Fill(c.line, tmp.path.string())});
    EXPECT_EQ(outcome.out, "") << "nothing played";
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "save" / "prefs.json")) << "nothing written";
}

// Several cases sit one step past a limit: level 32 of 31, and seed 4294967296, which is one more
// than 32 unsigned bits can hold. Some also fix which complaint wins. ScreenshotWithoutFrames runs
// with --headless like the rest, yet expects the line about --frames, so that is reported before
// the clash that ScreenshotHeadless gets once frames are given.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadValueTest,
    ::testing::Values(
        BadValue{"FramesZero", {"--frames", "0"}, "shooter: --frames 0: give a whole number of frames, at least 1"},
        BadValue{"FramesNegative", {"--frames", "-5"}, "shooter: --frames -5: give a whole number of frames, at least 1"},
        BadValue{"FramesNotANumber", {"--frames", "10x"}, "shooter: --frames 10x: give a whole number of frames, at least 1"},
        BadValue{"LevelZero", {"--level", "0"}, "shooter: --level 0: campaign levels are numbered from 1"},
        BadValue{"LevelNegative", {"--level", "-2"}, "shooter: --level -2: campaign levels are numbered from 1"},
        BadValue{"LevelPastTheCampaign", {"--level", "32"}, "shooter: --level 32: the campaign has levels 1 to 31"},
        BadValue{"LevelsZero", {"--autoplay", "--levels", "0"},
                 "shooter: --levels 0: give a whole number of levels, at least 1"},
        BadValue{"LevelsWithoutAutoplay", {"--levels", "2"},
                 "shooter: --levels counts the levels the autoplayer plays; add --autoplay"},
        BadValue{"SeedNotANumber", {"--seed", "abc"}, "shooter: --seed abc: give a whole number from 0 to 4294967295"},
        BadValue{"SeedNegative", {"--seed", "-1"}, "shooter: --seed -1: give a whole number from 0 to 4294967295"},
        BadValue{"SeedTooLarge", {"--seed", "4294967296"},
                 "shooter: --seed 4294967296: give a whole number from 0 to 4294967295"},
        BadValue{"FixedFpsZero", {"--fixed-fps", "0"},
                 "shooter: --fixed-fps 0: give a whole number of frames per second, 1 to 1000"},
        BadValue{"MissingDataFolder", {"--data-dir", "{tmp}/none"}, "shooter: --data-dir {tmp}/none: there is no such folder"},
        BadValue{"NotADataFolder", {"--data-dir", "{tmp}/empty"},
                 "shooter: --data-dir {tmp}/empty: not a data folder (it needs presets/ and levels/)"},
        BadValue{"UnwritableSaveFolder", {"--save-dir", "{tmp}/afile/save"},
                 "shooter: --save-dir {tmp}/afile/save: cannot make the folder (Not a directory)"},
        BadValue{"SceneNotBuilt", {"--scene", "9"}, "shooter: --scene 9: there is no scene with that build index"},
        BadValue{"UnknownLogLevel", {"--log-level", "loud"}, "shooter: --log-level loud: give info, warning or error"},
        BadValue{"UnknownOption", {"--bogus"}, "shooter: The following argument was not expected: --bogus (see --help)"},
        BadValue{"ResolutionWithoutHeight", {"--resolution", "1280"},
                 "shooter: --resolution 1280: give the window's size as WIDTHxHEIGHT, each 160 to 16384"},
        BadValue{"ResolutionTooSmall", {"--resolution", "100x720"},
                 "shooter: --resolution 100x720: give the window's size as WIDTHxHEIGHT, each 160 to 16384"},
        BadValue{"ResolutionWithFullscreen", {"--fullscreen", "--resolution", "800x600"},
                 "shooter: --resolution sizes a window; desktop fullscreen takes the screen's size"},
        BadValue{"WindowedAndFullscreen", {"--windowed", "--fullscreen"},
                 "shooter: --windowed and --fullscreen: give one of them"},
        BadValue{"ScreenshotWithoutFrames", {"--screenshot", "{tmp}/shot.png"},
                 "shooter: --screenshot needs --frames N, the frame it pictures"},
        BadValue{"ScreenshotHeadless", {"--screenshot", "{tmp}/shot.png", "--frames", "5"},
                 "shooter: --screenshot pictures the window; leave out --headless"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

// Searching backwards from position 0 can only match at the start, so the rest of a long line is
// not scanned.
bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

TEST(ShooterRunTest, AutoplaysLevelOneFromLaunchAndSavesTheWin) {
    TempFolder tmp("run");
    const auto save = tmp.path / "save";
    // Ten game minutes at most; level 1 needs well under one.
    const Outcome outcome = RunShooter(
        {"--headless", "--autoplay", "--levels", "1", "--frames", "36000", "--seed", "1", "--save-dir", save.string()},
        tmp.path);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err << outcome.out;
    // No log noise: the engine's lines below warning stay quiet, and nothing went wrong.
    for (const auto& line : Lines(outcome.err)) {
        EXPECT_FALSE(StartsWith(line, "[error]")) << line;
        EXPECT_FALSE(StartsWith(line, "[info]")) << line;
    }

    const auto lines = Lines(outcome.out);
    // Guards the fixed positions read below: an ASSERT ends the test here, where an EXPECT would
    // go on to index lines that don't exist.
    ASSERT_GE(lines.size(), 8u) << outcome.out;
    EXPECT_EQ(lines[0], "save: " + (save / "prefs.json").string());
    EXPECT_TRUE(StartsWith(lines[2], "sdk logs: ")) << lines[2];
    // The route of a fresh save: the start scene, the menu, straight into level 1, the win, the menu.
    std::vector<std::string> scenes;
    // Each keeps the last line that matched and stays empty if none did. An empty `won` then fails
    // the search for the reward below.
    std::string grade, won;
    for (const auto& line : lines) {
        if (StartsWith(line, "scene ")) scenes.push_back(line);
        if (StartsWith(line, "level 1, grade ")) grade = line;
        if (StartsWith(line, "level 1 won in ")) won = line;
    }
    // The whole route is compared in order, so a scene that loads twice or an extra stop on the
    // way fails as well.
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene 0: Start", "scene 1: Meta", "scene 2: Gameplay", "scene 1: Meta"}));
    EXPECT_FALSE(grade.empty()) << outcome.out;
    EXPECT_NE(won.find(": reward 120 soft"), std::string::npos) << outcome.out;
    EXPECT_TRUE(StartsWith(lines.back(), "summary: 1 level played, 1 won, 0 lost; ")) << lines.back();

    // The quit wrote the save: the next campaign level and the level's reward.
    std::ifstream in(save / "prefs.json");
    ASSERT_TRUE(in) << "no save written";
    const auto prefs = nlohmann::json::parse(in);
    // The value under ProgressKey is itself JSON text stored in a string, so it takes a second
    // parse to reach the fields.
    const auto progress = nlohmann::json::parse(prefs.at("ProgressKey").at("string").get<std::string>());
    // Winning level 1 moves the save on to level 2, and the currency equals the 120 printed as the
    // reward, so the fresh save held none before.
    EXPECT_EQ(progress.at("currentLevel"), 2);
    EXPECT_EQ(progress.at("softCurrency"), 120);
}

// The same seed gives the same run, line for line; only the wall time differs.
TEST(ShooterRunTest, TheSameSeedPlaysTheSameRun) {
    TempFolder tmp("seed");
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 2; ++i) {
        // Each run needs a save of its own. The first one leaves level 2 as the next level, so a
        // second run on the same folder would play a different level and could not match.
        const auto save = tmp.path / ("save" + std::to_string(i));
        const Outcome outcome = RunShooter({"--headless", "--autoplay", "--levels", "1", "--frames", "36000",
                                            "--seed", "7", "--save-dir", save.string()},
                                           tmp.path);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        auto lines = Lines(outcome.out);
        ASSERT_GE(lines.size(), 3u);
        lines.erase(lines.begin(), lines.begin() + 3);  // the folders
        // Cuts the last line at this phrase: the game time before it stays and is compared, while
        // the wall time after it, which differs from run to run, goes.
        const auto wall = lines.back().find(" s of game time in ");
        ASSERT_NE(wall, std::string::npos) << lines.back();
        lines.back().resize(wall);
        runs.push_back(lines);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Without a save folder, a run started at a chosen level plays on a scratch save of its own.
TEST(ShooterRunTest, StartsAtTheChosenLevelOnAScratchSave) {
    TempFolder tmp("level");
    // No --save-dir is given here, which is what makes the run choose a scratch save.
    const Outcome outcome =
        RunShooter({"--headless", "--autoplay", "--level", "2", "--levels", "1", "--frames", "36000"}, tmp.path);
    const auto lines = Lines(outcome.out);
    ASSERT_FALSE(lines.empty()) << outcome.err;
    const std::string prefix = "save: ", suffix = "/prefs.json (a scratch save)";
    // The length test comes first because the subtraction in the next condition would wrap around
    // on a line shorter than the suffix. It is strict, so that the path between prefix and suffix
    // has at least one character.
    ASSERT_TRUE(StartsWith(lines[0], prefix) && lines[0].size() > prefix.size() + suffix.size() &&
                lines[0].compare(lines[0].size() - suffix.size(), suffix.size(), suffix) == 0)
        << lines[0];
    // Takes what lies between the two: "save: /x/prefs.json (a scratch save)" gives "/x", the
    // folder that holds the save.
    const std::filesystem::path scratch = lines[0].substr(prefix.size(), lines[0].size() - prefix.size() - suffix.size());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    bool started = false;
    for (const auto& line : lines) started = started || StartsWith(line, "level 2, grade ");
    EXPECT_TRUE(started) << outcome.out;
    std::ifstream in(scratch / "prefs.json");
    ASSERT_TRUE(in) << "no save in " << scratch;
    const auto prefs = nlohmann::json::parse(in);
    const auto progress = nlohmann::json::parse(prefs.at("ProgressKey").at("string").get<std::string>());
    // At least 2, not exactly 3, because the test asks only that level 2 was started: a loss
    // leaves the number at 2 and still passes.
    EXPECT_GE(progress.at("currentLevel"), 2);
    in.close();
    // The run chose this folder, not the test, so it is removed here by hand once its save has
    // been read.
    std::filesystem::remove_all(scratch);
}

// A frame limit that comes first is no failure, but it says so; a level that cannot load is one.
TEST(ShooterRunTest, SaysWhenTheFramesRanOutAndFailsOnALevelThatCannotLoad) {
    TempFolder tmp("short");
    {
        // At the 60 frames a second implied by the ten minutes above, 600 frames are ten seconds,
        // too few to finish even the first of the two levels.
        const Outcome outcome = RunShooter({"--headless", "--autoplay", "--levels", "2", "--frames", "600",
                                            "--save-dir", (tmp.path / "save").string()},
                                           tmp.path);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        const auto lines = Lines(outcome.out);
        ASSERT_GE(lines.size(), 2u);
        // The message is the last line but one; the summary follows it.
        EXPECT_EQ(lines[lines.size() - 2], "the run stopped after 600 frames, with 0 of 2 levels played");
    }
    {
        // The test works on a copy, because it deletes a level and must leave the shipped data
        // whole for the other tests.
        const auto data = tmp.path / "data";
        const auto shipped = engine::DataFolder::Locate(kGameName);
        ASSERT_TRUE(shipped);
        std::filesystem::copy(*shipped, data, std::filesystem::copy_options::recursive);
        // Only the one level goes. The folders presets/ and levels/ remain, so --data-dir is still
        // accepted and the failure comes later, when the level is loaded.
        std::filesystem::remove(data / "levels" / "level1.json");
        const Outcome outcome = RunShooter({"--headless", "--autoplay", "--levels", "1", "--frames", "3600",
                                            "--data-dir", data.string(), "--save-dir", (tmp.path / "save2").string()},
                                           tmp.path);
        EXPECT_EQ(outcome.exitCode, 1);
        const auto err = Lines(outcome.err);
        ASSERT_FALSE(err.empty());
        // Just the last line is checked, since the reason is logged above it in words this test
        // leaves open.
        EXPECT_EQ(err.back(), "shooter: level 1 could not start (the line above says why)");
        EXPECT_NE(outcome.out.find("level 1 could not start\n"), std::string::npos) << outcome.out;
    }
    {
        // Presets that do not read leave no game to run: one line and exit 1, not a run left
        // waiting on an empty start scene.
        const auto data = tmp.path / "data3";
        std::filesystem::copy(*engine::DataFolder::Locate(kGameName), data, std::filesystem::copy_options::recursive);
        // Opening the file for writing empties it first, so the broken text replaces the whole
        // preset collection instead of being added to it.
        std::ofstream(data / "presets" / "WeaponPresetCollection.json") << "{ not json";
        // There is no --frames limit in this run, so it has to end by itself on the bad presets.
        // If it waited in the start scene instead, std::system would not return and the test would
        // hang.
        const Outcome outcome = RunShooter({"--headless", "--autoplay", "--levels", "1", "--level", "2",
                                            "--data-dir", data.string(), "--save-dir", (tmp.path / "save3").string()},
                                           tmp.path);
        EXPECT_EQ(outcome.exitCode, 1);
        const auto err = Lines(outcome.err);
        ASSERT_EQ(err.size(), 1u) << outcome.err;
        EXPECT_EQ(err[0].rfind("shooter: the presets do not read: ", 0), 0u) << err[0];
        // Empty output means that the run stopped before even the "save:" line that opens a normal
        // one.
        EXPECT_EQ(outcome.out, "");
    }
}

// Without a display the window cannot open: a run falls back to headless with one line and plays
// on, while a screenshot, which needs the window, fails. The display is taken away from the runs (no
// DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER), so no case can open a window whatever the machine has.
struct NoDisplayCase {
    const char* name;
    std::vector<std::string> args;  // "{tmp}" stands for the test's scratch folder
    int exitCode;
    std::string line;  // the one line on the error output
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Takes the display variables out of this process's environment for as long as the object lives.
// The shooter is started as a child and inherits that environment, so nothing has to be passed to
// it.
class WithoutDisplay {
public:
    WithoutDisplay() {
        // Values are copied into strings before anything is unset, because the pointer from getenv
        // may no longer be valid after unsetenv.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
    }
    ~WithoutDisplay() {
        // Puts back only what was set before, empty values included; a variable that was absent
        // stays absent. The final 1 lets setenv overwrite.
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(NoDisplayTest, FallsBackOrFailsWithOneLine) {
    const NoDisplayCase& c = GetParam();
    TempFolder tmp("nodisplay");
    // Unlike the other runs, these leave out --headless, so the program does try for a window.
    // Three frames keep the fallback run short.
    std::vector<std::string> args{"--save-dir", (tmp.path / "save").string(), "--frames", "3"};
    for (const auto& arg : c.args) args.push_back(Fill(arg, tmp.path.string()));
    // It must have a name: an unnamed object would be destroyed at the end of its own statement
    // and restore the display before the run starts.
    const WithoutDisplay noDisplay;
    const Outcome outcome = RunShooter(args, tmp.path);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(Lines(outcome.err), std::vector<std::string>{Fill(c.line, tmp.path.string())});
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "shot.png"));
}

#ifdef SHOOTER_WINDOW
// The plain words "no display found", with no SDL error in brackets, are what Window::Open gives
// when none of the three variables is set, before it touches SDL. The last case has two faults at
// once, no display and no folder; it expects the folder's line, so the path is checked before the
// window is tried.
INSTANTIATE_TEST_SUITE_P(
    Window, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"RunsHeadless", {}, 0, "shooter: no display found; running headless"},
                      NoDisplayCase{"TouchRunsHeadless", {"--touch"}, 0, "shooter: no display found; running headless"},
                      NoDisplayCase{"ScreenshotFails", {"--screenshot", "{tmp}/shot.png"}, 1,
                                    "shooter: --screenshot {tmp}/shot.png: no display found"},
                      NoDisplayCase{"ScreenshotToNoFolderFailsFirst", {"--screenshot", "{tmp}/none/shot.png"}, 1,
                                    "shooter: --screenshot {tmp}/none/shot.png: there is no folder {tmp}/none"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });
#else
// In a build without the window, asking for a screenshot counts as a bad command line and gets
// exit code 2, not the 1 of a window that failed to open. The other run falls back to headless as
// before, with different words.
INSTANTIATE_TEST_SUITE_P(
    Window, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"RunsHeadless", {}, 0, "shooter: this build has no window front end; running headless"},
                      NoDisplayCase{"ScreenshotFails", {"--screenshot", "{tmp}/shot.png"}, 2,
                                    "shooter: --screenshot: this build has no window front end (scripts/deps installs what it needs)"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });
#endif

// Lines piped in all at once wait until the start scene has registered the bootstrap's commands.
TEST(ShooterRunTest, PipedConsoleLinesReachTheBootstrapsCommands) {
    TempFolder tmp("console");
    const Outcome outcome = RunShooter({"--headless", "--frames", "120", "--console", "--save-dir",
                                        (tmp.path / "save").string()},
                                       tmp.path, "AddSoft 50\nFakeBuyWeapon\nInfoSoft\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Searched as one piece, so each answer must directly follow its echoed command, with nothing
    // printed in between. The 50 at the end shows that the first command took effect before the
    // third was read, on a save that began with none.
    const std::string expected = "> AddSoft 50\nok\n> FakeBuyWeapon\n4\n> InfoSoft\n50\n";
    EXPECT_NE(outcome.out.find(expected), std::string::npos) << outcome.out;
}

}  // namespace
