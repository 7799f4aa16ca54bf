/*
 * Checks the JSON text that EventParams::ToJson() produces for each kind of value, and that a key
 * can be added only once. The expected strings are compared character by character, so spacing,
 * key order and number format are all part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/sdk/EventParams.h"

namespace {

using engine::sdk::EventParams;

struct JsonCase {
    const char* what;
    EventParams params;
    const char* json;
};

TEST(EventParams, WritesOneCompactObjectInInsertionOrder) {
    // Floats must be printed at float precision: 0.1f widened to double would read
    // 0.10000000149011612. JSON has no NaN or infinity, so those are written as strings.
    const JsonCase cases[] = {
        {"empty", {}, "{}"},
        {"the documented example", {{"level_number", 3}, {"result", "win"}, {"time", 41.5f}},
         R"({"level_number":3,"result":"win","time":41.5})"},
        {"order is the caller's, not sorted", {{"b", 1}, {"a", 2}}, R"({"b":1,"a":2})"},
        {"a whole float keeps its point", {{"time", 41.0f}}, R"({"time":41.0})"},
        {"a float in its shortest form", {{"time", 0.1f}}, R"({"time":0.1})"},
        {"a double in its shortest form", {{"x", 0.1}}, R"({"x":0.1})"},
        {"negative numbers", {{"n", -7}, {"f", -2.25f}}, R"({"n":-7,"f":-2.25})"},
        {"bools", {{"on", true}, {"off", false}}, R"({"on":true,"off":false})"},
        {"strings are escaped", {{"s", "a\"b\\c\n"}}, R"({"s":"a\"b\\c\n"})"},
        {"non-finite floats become strings",
         {{"nan", std::numeric_limits<float>::quiet_NaN()}, {"inf", std::numeric_limits<float>::infinity()}},
         R"({"nan":"NaN","inf":"Infinity"})"},
    };
    for (const JsonCase& c : cases) EXPECT_EQ(c.params.ToJson(), c.json) << c.what;
}

// Both ways in refuse a duplicate, Add() and the initializer list. A refused Add() leaves the
// first value, 1, in place.
TEST(EventParams, ARepeatedKeyThrowsLikeADictionary) {
    EventParams params{{"level_number", 1}};
    EXPECT_THROW(params.Add({"level_number", 2}), std::invalid_argument);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THROW((EventParams{{"a", 1}, {"a", 2}}), std::invalid_argument);
    EXPECT_EQ(params.size(), 1u);
    ASSERT_NE(params.Find("level_number"), nullptr);
    EXPECT_EQ(std::get<int>(*params.Find("level_number")), 1);
}

}  // namespace
