/*
 * Checks the table from keyboard usage numbers to engine keys twice over: first against known
 * pairs, then by a sweep of 0 to 255 for doubled, missing and unwanted entries.
 */
#include "render/Keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/InputControls.h"

using engine::KeyCode;

namespace {

// The usage numbers of the USB HID keyboard page, which the window's scancodes are.
TEST(KeysTest, EveryEngineKeyHasItsPlaceOnTheKeyboard) {
    struct Case {
        int usage;
        KeyCode key;
    };
    const Case cases[] = {
        {4, KeyCode::A},           {26, KeyCode::W},          {29, KeyCode::Z},           {30, KeyCode::Alpha1},
        {38, KeyCode::Alpha9},     {39, KeyCode::Alpha0},     {40, KeyCode::Return},      {41, KeyCode::Escape},
        {42, KeyCode::Backspace},  {43, KeyCode::Tab},        {44, KeyCode::Space},       {58, KeyCode::F1},
        {69, KeyCode::F12},        {76, KeyCode::Delete},     {79, KeyCode::RightArrow},  {80, KeyCode::LeftArrow},
        {81, KeyCode::DownArrow},  {82, KeyCode::UpArrow},    {224, KeyCode::LeftControl}, {225, KeyCode::LeftShift},
        {226, KeyCode::LeftAlt},   {228, KeyCode::RightControl}, {229, KeyCode::RightShift}, {230, KeyCode::RightAlt},
    };
    for (const Case& c : cases) {
        const auto key = render::KeyFromUsage(c.usage);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(key.has_value()) << c.usage;
        EXPECT_EQ(engine::controls::Path(engine::controls::Of(*key)), engine::controls::Path(engine::controls::Of(c.key)))
            << "usage " << c.usage;
    }

    // Every key of the engine can be pressed, each from one place (the keypad's enter aside).
    std::set<int> reached;
    for (int usage = 0; usage < 256; ++usage)
        if (const auto key = render::KeyFromUsage(usage); key && usage != 88) {
            EXPECT_TRUE(reached.insert(static_cast<int>(*key)).second) << "two places for " << usage;
        }
    // The set holds each key once, so its size is the number of distinct keys reached; a key that
    // no usage gives leaves it short of kKeyboardKeys.
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(engine::controls::kKeyboardKeys));
    // These sit beside mapped ranges or in their gaps: 3 is just below A at 4, 57 just below F1 at
    // 58, and 227 lies between left Alt and right Control.
    for (int usage : {0, 3, 45, 57, 83, 227, 231, 255}) EXPECT_FALSE(render::KeyFromUsage(usage)) << usage;
}

}  // namespace
