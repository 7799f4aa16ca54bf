/*
 * Checks how JSON text becomes plain records and how errors name the source and the member at
 * fault. The local types Level and Weapon are filled through from_json, which calls Read for each
 * member; Parse runs a whole document through ReadDocument, and ErrorOf turns the DataError of a
 * bad one into text to compare. The cases cover defaults, wrong types, syntax errors, numbers too
 * large for their type, and records read by a caller's own function.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace {

// The JSON holds these as the numbers 0, 1 and 2, so reordering them changes what a file means.
enum class Range { Near, Middle, Far };

struct Level {
    int cost = 5;
    float multiplier = 1.0f;
};

// Found by the library through argument-dependent lookup, so it has to sit in the same namespace
// as Level.
void from_json(const json& j, Level& l) {
    Read(j, "cost", l.cost);
    Read(j, "multiplier", l.multiplier);
}

// A record shaped like the shipped presets, with a default on every member.
struct Weapon {
    std::string name = "none";
    float fireRate = 1.0f;
    bool automatic = false;
    int ammo = 30;
    double weight = 2.0;
    Range range = Range::Near;
    // Not empty by default, so a test can tell a list that was cleared from one that was left
    // alone.
    std::vector<int> tags{7};
    std::vector<Level> levels{Level{}};
    Vector3 offset{1, 2, 3};
    Quaternion rotation;
};

void from_json(const json& j, Weapon& w) {
    Read(j, "name", w.name);
    Read(j, "fireRate", w.fireRate);
    Read(j, "automatic", w.automatic);
    Read(j, "ammo", w.ammo);
    Read(j, "weight", w.weight);
    Read(j, "range", w.range);
    Read(j, "tags", w.tags);
    Read(j, "levels", w.levels);
    Read(j, "offset", w.offset);
    Read(j, "rotation", w.rotation);
}

Weapon Parse(const std::string& text) {
    Weapon w;
    ReadDocument(text, "presets/weapon.json", w);
    return w;
}

// Other exception types are not caught, so an error that is not wrapped in DataError fails the
// test.
std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(JsonRead, MembersInAnyOrderAndUnknownOnesIgnored) {
    // The known members come in the reverse of the order in which from_json reads them, and the
    // fractions are exact in binary, so == is enough below.
    const Weapon w = Parse(R"({
        "rotation": {"x": 0, "y": 0.5, "z": 0, "w": 0.5},
        "offset": {"z": -1, "x": 4},
        "levels": [{"multiplier": 1.5, "cost": 100}, {"cost": 200}],
        "tags": [1, 2],
        "range": 2,
        "unknown": {"deep": [1, 2, 3]},
        "weight": 3,
        "ammo": 12,
        "automatic": true,
        "fireRate": 0.25,
        "name": "AK"
    })");
    EXPECT_EQ(w.name, "AK");
    EXPECT_EQ(w.fireRate, 0.25f);
    EXPECT_TRUE(w.automatic);
    EXPECT_EQ(w.ammo, 12);
    EXPECT_EQ(w.weight, 3.0);  // an integer is a fine number
    EXPECT_EQ(w.range, Range::Far);
    EXPECT_EQ(w.tags, (std::vector<int>{1, 2}));
    ASSERT_EQ(w.levels.size(), 2u);
    EXPECT_EQ(w.levels[0].cost, 100);
    EXPECT_EQ(w.levels[0].multiplier, 1.5f);
    EXPECT_EQ(w.levels[1].multiplier, 1.0f);  // the element's own default
    EXPECT_EQ(w.offset, Vector3(4, 2, -1));   // a missing component keeps its default
    EXPECT_EQ(w.rotation.y, 0.5f);
    EXPECT_EQ(w.rotation.w, 0.5f);
}

TEST(JsonRead, MissingMembersKeepTheDefaultsButAMissingListReadsEmpty) {
    const Weapon w = Parse("{}");
    EXPECT_EQ(w.name, "none");
    EXPECT_EQ(w.ammo, 30);
    EXPECT_EQ(w.offset, Vector3(1, 2, 3));
    EXPECT_EQ(w.rotation.w, 1.0f);
    // Unlike the scalars, the {7} and the one Level set by default are gone.
    EXPECT_TRUE(w.tags.empty());
    EXPECT_TRUE(w.levels.empty());
}

TEST(JsonRead, EnumsAreNumbersAndNotRangeChecked) {
    EXPECT_EQ(Parse(R"({"range": 1})").range, Range::Middle);
    // 7 matches no enumerator but is kept as it is; the cast lets it be compared.
    EXPECT_EQ(static_cast<int>(Parse(R"({"range": 7})").range), 7);
    EXPECT_EQ(ErrorOf(R"({"range": "Far"})"),
              "presets/weapon.json: member 'range': expected an integer, got string");
}

TEST(JsonRead, AMemberOfTheWrongTypeNamesTheMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 5000000000 is a valid integer but above the int maximum of 2147483647, and 1e300 fits a
    // double but not a float. Inside lists and records the path grows with the index and the
    // member, as in levels[1].cost.
    const Case cases[] = {
        {R"({"fireRate": "fast"})", "member 'fireRate': expected a number, got string"},
        {R"({"ammo": 2.5})", "member 'ammo': expected an integer, got number 2.5"},
        {R"({"ammo": 5000000000})", "member 'ammo': 5000000000 is out of range"},
        {R"({"fireRate": 1e300})", "member 'fireRate': 1e+300 is out of range"},
        {R"({"automatic": 1})", "member 'automatic': expected a boolean, got number 1"},
        {R"({"name": null})", "member 'name': expected a string, got null"},
        {R"({"tags": {}})", "member 'tags': expected an array, got object"},
        {R"({"tags": [1, "x"]})", "member 'tags[1]': expected an integer, got string"},
        {R"({"levels": [{}, {"cost": "x"}]})", "member 'levels[1].cost': expected an integer, got string"},
        {R"({"levels": [3]})", "member 'levels[0]': expected an object, got number 3"},
        {R"({"offset": {"y": true}})", "member 'offset.y': expected a number, got boolean"},
        {R"({"offset": [1, 2, 3]})", "member 'offset': expected an object, got array"},
        {R"([1])", "expected an object, got array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), std::string("presets/weapon.json: ") + c.error);
    }
}

TEST(JsonRead, TextThatIsNotJsonNamesTheSourceAndThePlace) {
    try {
        // The second line of the text starts with a space, so the brace that stands where a value
        // is expected is its seventh character.
        ParseJson("{\"a\": 1,\n \"b\": }", "levels/level3.json");
        FAIL() << "no error";
    } catch (const DataError& e) {
        const std::string what = e.what();
        // rfind at position 0 is a prefix test; the rest of the text is the library's own wording.
        EXPECT_EQ(what.rfind("levels/level3.json: parse error at line 2, column 7:", 0), 0u) << what;
        EXPECT_EQ(e.source(), "levels/level3.json");
    }
}

// Valid syntax the library still refuses: its error is not a parse error, and must not escape.
TEST(JsonRead, ANumberBeyondADoubleNamesTheSourceAndTheMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 1e400 is past the largest double, about 1.8e308, so the parse fails and leaves no finished
    // document in which to look up the path. In the fifth row [1] and the object each count as one
    // element, which makes the number levels[2].
    const Case cases[] = {
        {R"({"fireRate": 1e400})", "member 'fireRate': number overflow parsing '1e400'"},
        {R"({"weight": -1e400})", "member 'weight': number overflow parsing '-1e400'"},
        {R"({"name": "x", "levels": [{}, {"cost": 1, "multiplier": 1e999}]})",
         "member 'levels[1].multiplier': number overflow parsing '1e999'"},
        {R"({"tags": [1, 2, 1e400]})", "member 'tags[2]': number overflow parsing '1e400'"},
        {R"({"levels": [[1], {"a": [2]}, 1e400]})", "member 'levels[2]': number overflow parsing '1e400'"},
        {R"(1e400)", "number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), std::string("presets/weapon.json: ") + c.error);
    }
    // The ordered document the save uses goes the same way.
    try {
        ParseJsonAs<nlohmann::ordered_json>(R"({"a": {"b": 1e400}})", "SettingsKey");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "SettingsKey: member 'a.b': number overflow parsing '1e400'");
    }
}

TEST(JsonRead, AFloatReadsUpToTheLargestFloatAndNoFurther) {
    struct Case {
        const char* text;
        float expected;  // NaN: refused
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1e-50 is below the smallest float and reads as 0; only the large end is refused.
    const Case cases[] = {
        {R"({"fireRate": 3.4028235e38})", std::numeric_limits<float>::max()},  // the shortest text of the largest float
        {R"({"fireRate": -3.4028235e38})", std::numeric_limits<float>::lowest()},
        {R"({"fireRate": 3.40282356779733e38})", std::numeric_limits<float>::max()},  // just below the halfway point
        {R"({"fireRate": 3.4028235677973366e38})", nan},  // the halfway point rounds to infinity
        {R"({"fireRate": 1e39})", nan},
        {R"({"fireRate": 1e-50})", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // NaN is not equal to itself, so the marker for a refused number needs isnan.
        if (std::isnan(c.expected)) {
            EXPECT_NE(ErrorOf(c.text).find("is out of range"), std::string::npos) << ErrorOf(c.text);
        } else {
            EXPECT_EQ(Parse(c.text).fireRate, c.expected);
        }
    }
}

TEST(JsonRead, RequiredMembersAndRecordsReadByAFunctionOfTheCaller) {
    const json j = json::parse(R"({"id": 4, "boss": {"price": 9}, "steps": [{"price": 1}, {"price": 2}]})");
    // Passed in place of from_json: it fills cost from a member named price, which Level's own
    // reader would ignore.
    auto price = [](const json& o, Level& l) { ReadRequired(o, "price", l.cost); };

    int id = 0;
    ReadRequired(j, "id", id);
    EXPECT_EQ(id, 4);

    Level boss;
    EXPECT_TRUE(Read(j, "boss", boss, price));
    EXPECT_EQ(boss.cost, 9);
    std::vector<Level> steps;
    EXPECT_TRUE(Read(j, "steps", steps, price));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].cost, 2);

    // Starts with one element to show that an absent member clears the list as well as returning
    // false.
    std::vector<Level> none{Level{}};
    EXPECT_FALSE(Read(j, "absent", none, price));
    EXPECT_TRUE(none.empty());

    // These reads start from a parsed value with no source name, so the messages begin at the
    // member.
    auto errorOf = [&](auto&& read) -> std::string {
        try {
            read();
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(errorOf([&] { ReadRequired(j, "name", id); }), "member 'name': missing");
    // The second element is empty, so its index 1 goes into the path.
    const json bad = json::parse(R"({"steps": [{"price": 1}, {}]})");
    EXPECT_EQ(errorOf([&] { Read(bad, "steps", steps, price); }), "member 'steps[1].price': missing");
    // The caller's own function may use the library directly; its error still names the member.
    const std::string library =
        errorOf([&] { Read(j, "boss", boss, [](const json& o, Level& l) { l.cost = o.at("nope").get<int>(); }); });
    // Only the prefix and the key are checked, since the words between are the library's.
    EXPECT_EQ(library.rfind("member 'boss': ", 0), 0u) << library;
    EXPECT_NE(library.find("key 'nope' not found"), std::string::npos) << library;
}
