// The built executable, run as a person runs it: bad command-line values get one line naming the
// value and exit code 2, before anything is played or written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the built shooter with the arguments (each quoted) from `folder`, its output kept there.
Outcome RunShooter(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::string command = std::string("'") + SHOOTER_BINARY + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    const auto out = folder / "stdout.txt";
    const auto err = folder / "stderr.txt";
    command += " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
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

std::string Fill(std::string text, const std::string& tmp) {
    for (std::size_t at; (at = text.find("{tmp}")) != std::string::npos;) text.replace(at, 5, tmp);
    return text;
}

class BadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValueTest, GetsOneLineAndExitCodeTwo) {
    const BadValue& c = GetParam();
    TempFolder tmp("badvalue");
    tmp.Write("afile", "x");
    std::filesystem::create_directories(tmp.path / "empty");
    std::vector<std::string> args{"--headless"};
    if (std::find(c.args.begin(), c.args.end(), "--save-dir") == c.args.end())
        args.insert(args.end(), {"--save-dir", (tmp.path / "save").string()});
    for (const auto& arg : c.args) args.push_back(Fill(arg, tmp.path.string()));

    const Outcome outcome = RunShooter(args, tmp.path);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(Lines(outcome.err), std::vector<std::string>{Fill(c.line, tmp.path.string())});
    EXPECT_EQ(outcome.out, "") << "nothing played";
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "save" / "prefs.json")) << "nothing written";
}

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
        BadValue{"UnknownLogLevel", {"--log-level", "loud"}, "shooter: --log-level loud: give info, warning or error"},
        BadValue{"UnknownOption", {"--bogus"}, "shooter: The following argument was not expected: --bogus (see --help)"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

}  // namespace
