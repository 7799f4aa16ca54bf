/*
 * Checks how an input action asset is read from JSON, searched, enabled and disposed, and how
 * faulty bindings are refused. A shared document with two maps feeds the lookup test and a
 * scripted run, where key events reach actions through their bindings and the journal records the
 * callbacks. A table of faulty documents then goes through the same loader, and the exact error
 * text is compared. The last test builds a map in code, without an engine or a document, to show
 * that bindings added by hand meet the same control-type rule.
 */
#include "engine/input/InputActionMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionType;
using engine::InputControlType;
using inputtest::InputTest;
using Lines = std::vector<std::string>;

namespace {

// Both maps have an action named Fire, so a lookup by bare name has to choose between them. The
// Menu binding writes its action as "fire", so the document loads only if action names match
// without regard to case. Look and the Menu action carry no id, so an id is optional.
constexpr const char* kTwoMaps = R"({
    "name": "Controls",
    "maps": [
        { "name": "Player", "id": "11111111-0000-0000-0000-000000000001",
          "actions": [
              { "name": "Fire", "type": "Button", "id": "aaaaaaaa-0000-0000-0000-000000000001",
                "expectedControlType": "Button" },
              { "name": "Look", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true }
          ],
          "bindings": [
              { "path": "<Mouse>/leftButton", "action": "Fire", "id": "bbbbbbbb-0000-0000-0000-000000000001" },
              { "path": "<Keyboard>/space", "action": "Fire" },
              { "path": "<Pointer>/delta", "action": "Look" }
          ] },
        { "name": "Menu",
          "actions": [ { "name": "Fire", "type": "PassThrough" } ],
          "bindings": [ { "path": "<Keyboard>/enter", "action": "fire" } ] }
    ],
    "controlSchemes": []
})";

TEST_F(InputTest, AnAssetReadFromJsonHasItsMapsActionsAndBindings) {
    auto asset = InputActionAsset::FromJson(kTwoMaps, "controls.json");
    ASSERT_EQ(asset->maps().size(), 2u);
    EXPECT_EQ(asset->name(), "Controls");
    // This and the references taken below point into the asset, so they are good only while the
    // asset lives.
    const engine::InputActionMap& player = *asset->maps()[0];
    ASSERT_EQ(player.actions().size(), 2u);

    InputAction& fire = *player.actions()[0];
    EXPECT_EQ(fire.type(), InputActionType::Button);
    EXPECT_EQ(fire.expectedControlType(), InputControlType::Button);
    EXPECT_FALSE(fire.initialStateCheck());
    // Player lists three bindings but only two name Fire; the third belongs to Look. The binding
    // of the Menu action with the same name is not mixed in.
    ASSERT_EQ(fire.bindings().size(), 2u);
    EXPECT_EQ(fire.bindings()[0].path, "<Mouse>/leftButton");
    EXPECT_EQ(fire.bindings()[0].action, "Fire");
    EXPECT_EQ(player.actions()[1]->initialStateCheck(), true);
    EXPECT_EQ(asset->maps()[1]->actions()[0]->type(), InputActionType::PassThrough);
    // The asset's list joins those of its maps: three from Player and one from Menu.
    EXPECT_EQ(asset->bindings().size(), 4u);

    struct Lookup {
        const char* asked;
        InputAction* found;
    };
    // A query can be a bare name, "map/action", or an id with or without braces and in either
    // case. A map prefix confines the search: "Menu/Look" finds nothing although Player has a
    // Look.
    const Lookup lookups[] = {
        {"Fire", &fire},  // the first map that has it
        {"Player/Look", player.actions()[1].get()},
        {"Menu/Fire", asset->maps()[1]->actions()[0].get()},
        {"{aaaaaaaa-0000-0000-0000-000000000001}", &fire},
        {"AAAAAAAA-0000-0000-0000-000000000001", &fire},
        {"Jump", nullptr},
        {"Menu/Look", nullptr},
    };
    for (const Lookup& l : lookups) EXPECT_EQ(asset->FindAction(l.asked), l.found) << l.asked;
    // Passing true as the second argument turns the null result for an unknown action into an
    // exception.
    EXPECT_THROW(asset->FindAction("Jump", true), std::invalid_argument);
    EXPECT_EQ(asset->FindActionMap("11111111-0000-0000-0000-000000000001"), &player);
    EXPECT_TRUE(asset->Contains(fire));
    // The stranger has the same name as a contained action, so Contains can't be answering by
    // name.
    InputAction stranger("Fire");
    EXPECT_FALSE(asset->Contains(stranger));

    InputAction* owner = nullptr;
    engine::InputBinding mask;
    mask.path = "<keyboard>/space";
    // The mask matches despite its lower-case device name. The result 1 is the position of the
    // space binding, after the mouse button at 0, and the action it belongs to comes back through
    // owner.
    EXPECT_EQ(asset->FindBinding(mask, owner), 1);
    EXPECT_EQ(owner, &fire);
    mask.path = "<Keyboard>/tab";
    EXPECT_EQ(asset->FindBinding(mask, owner), -1);
    // A miss also clears owner, so the action from the earlier successful search is not left
    // behind.
    EXPECT_EQ(owner, nullptr);
}

// Only the Player map is enabled at first, then the whole asset. The expected journal depends on
// where the two RunTo calls split the script, so moving either one changes which events the Menu
// action can hear.
TEST_F(InputTest, TheAssetsBindingsDriveItsActions) {
    auto asset = InputActionAsset::FromJson(kTwoMaps, "controls.json");
    InputAction& fire = *asset->FindAction("Player/Fire");
    InputAction& menuFire = *asset->FindAction("Menu/Fire");
    journal_.Watch(fire, "Player/Fire");
    journal_.Watch(menuFire, "Menu/Fire");
    asset->FindActionMap("Player")->Enable();
    EXPECT_TRUE(asset->enabled());
    EXPECT_FALSE(asset->FindActionMap("Menu")->enabled());
    // Enter goes down while Menu is still disabled, so frame 2 yields lines for Player/Fire alone.
    script_->Press(2, "<Keyboard>/space").Press(2, "<Keyboard>/enter").Release(3, "<Keyboard>/space");
    RunTo(3);
    asset->Enable();
    script_->Press(4, "<Keyboard>/enter");  // already held: no change, nothing to report
    script_->Release(5, "<Keyboard>/enter");
    RunTo(5);

    // Menu/Fire is a PassThrough action, so the release in frame 5 appears as performed with value
    // 0, with no started or canceled around it.
    EXPECT_EQ(journal_.lines, (Lines{"2 Player/Fire started 1", "2 Player/Fire performed 1", "3 Player/Fire canceled 0",
                                     "5 Menu/Fire performed 0"}));

    // Dispose is final: neither the asset nor an action taken from it earlier can be enabled
    // again. The action object itself still exists here, so calling it throws instead of touching
    // freed memory.
    asset->Dispose();
    EXPECT_FALSE(asset->enabled());
    EXPECT_THROW(asset->Enable(), std::logic_error);
    EXPECT_THROW(fire.Enable(), std::logic_error);
}

// One faulty document and the full error text it must produce. The name becomes part of the test's
// name, so it has to be unique in the table and made of letters, digits or underscores.
struct BadDocument {
    const char* name;
    std::string json;
    const char* message;
    // GoogleTest finds this through argument-dependent lookup and prints the short name in place
    // of the object's contents.
    friend void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }
};

// Wraps the given elements in a document with a single map, so error paths start with maps[0]. The
// caller puts commas between several elements; an empty string gives an empty array.
std::string Player(const std::string& actions, const std::string& bindings) {
    return R"({ "maps": [ { "name": "Player", "actions": [ )" + actions + R"( ], "bindings": [ )" + bindings +
           " ] } ] }";
}
const std::string kFire = R"({ "name": "Fire", "type": "Button", "expectedControlType": "Button" })";
// The extra text is pasted straight after the action's closing quote, so it must bring its own
// leading comma. With `, "isComposite": true` the result ends in `"action": "Fire", "isComposite":
// true }`.
std::string Bind(const std::string& path, const std::string& action = "Fire", const std::string& extra = "") {
    return R"({ "path": ")" + path + R"(", "action": ")" + action + "\"" + extra + " }";
}

class BadInputData : public ::testing::TestWithParam<BadDocument> {};

// ADD_FAILURE marks the case as failed if loading returns normally. An exception of a type other
// than DataError is not caught here, and GoogleTest reports it as a failure.
TEST_P(BadInputData, IsReportedWithTheSourceTheMemberAndTheReason) {
    try {
        InputActionAsset::FromJson(GetParam().json, "input.json");
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Indices in the member paths count from zero: in UnknownDevice the first binding is valid and the
// second is not, so the error names bindings[1]. With two actions called Fire, the later one is
// blamed, as actions[1]. NotJson has twelve characters, so the parser runs out of input at column
// 13. The messages are compared whole, so rewording one in the loader means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadInputData,
    ::testing::Values(
        BadDocument{"MisspelledControl", Player(kFire, Bind("<Mouse>/leftButon")),
                    "input.json: member 'maps[0].bindings[0].path': action 'Fire': control path '<Mouse>/leftButon': "
                    "<Mouse> has no control 'leftButon'"},
        BadDocument{"UnknownDevice", Player(kFire, Bind("<Mouse>/leftButton") + "," + Bind("<Joystick>/trigger")),
                    "input.json: member 'maps[0].bindings[1].path': action 'Fire': control path '<Joystick>/trigger': "
                    "unknown device <Joystick> (known: <Keyboard>, <Mouse>, <Touchscreen>, <Pointer>)"},
        BadDocument{"WrongKindOfControl", Player(kFire, Bind("<Mouse>/scroll")),
                    "input.json: member 'maps[0].bindings[0].path': action 'Fire': '<Mouse>/scroll' is a 2D vector "
                    "control but the action expects Button"},
        BadDocument{"BindingToAMissingAction", Player(kFire, Bind("<Keyboard>/r", "Reload")),
                    "input.json: member 'maps[0].bindings[0].action': no action 'Reload' in map 'Player'"},
        BadDocument{"UnknownActionType", Player(R"({ "name": "Fire", "type": "Toggle" })", ""),
                    "input.json: member 'maps[0].actions[0].type': unknown action type 'Toggle' (Button, Value or "
                    "PassThrough)"},
        BadDocument{"UnknownControlType", Player(R"({ "name": "Fire", "expectedControlType": "Quaternion" })", ""),
                    "input.json: member 'maps[0].actions[0].expectedControlType': unknown control type 'Quaternion' "
                    "(Button, Vector2 or empty)"},
        BadDocument{"TwoActionsOfOneName", Player(kFire + "," + kFire, ""),
                    "input.json: member 'maps[0].actions[1].name': a second action 'Fire'"},
        BadDocument{"Composite", Player(kFire, Bind("<Keyboard>/r", "Fire", R"(, "isComposite": true)")),
                    "input.json: member 'maps[0].bindings[0]': composite bindings are not supported"},
        BadDocument{"Interactions", Player(kFire, Bind("<Keyboard>/r", "Fire", R"(, "interactions": "Hold")")),
                    "input.json: member 'maps[0].bindings[0].interactions': interactions are not supported"},
        BadDocument{"WrongMemberType", Player(R"({ "name": "Fire", "initialStateCheck": "yes" })", ""),
                    "input.json: member 'maps[0].actions[0].initialStateCheck': expected a boolean, got string"},
        BadDocument{"BindingWithoutPath", Player(kFire, R"({ "action": "Fire" })"),
                    "input.json: member 'maps[0].bindings[0].path': missing"},
        BadDocument{"NotJson", "{ \"maps\": [ ",
                    "input.json: parse error at line 1, column 13: syntax error while parsing value - unexpected "
                    "end of input; expected '[', '{', or a literal"}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

TEST(InputActionMap, CodeBuiltBindingsAreCheckedToo) {
    engine::InputActionMap map("Player");
    InputAction& fire = map.AddAction("Fire", InputActionType::Button, InputControlType::Button);
    // The second argument-less form of AddAction still checks the name against the actions already
    // in the map.
    EXPECT_THROW(map.AddAction("fire"), std::invalid_argument) << "names compare without regard to case";
    try {
        // The refusal comes from AddBinding itself, before the action is ever enabled. Its text is
        // the same reason a document gets, without the source and member in front, since there is
        // no document to point to.
        fire.AddBinding("<Mouse>/delta");
        ADD_FAILURE() << "a vector bound to a button action";
    } catch (const engine::InputPathError& e) {
        EXPECT_STREQ(e.what(), "action 'Fire': '<Mouse>/delta' is a 2D vector control but the action expects Button");
    }
    EXPECT_TRUE(fire.bindings().empty()) << "a refused binding is not kept";
    // An empty path is accepted even though the action expects a button: it resolves to no
    // controls, so there is nothing of the wrong kind.
    fire.AddBinding("");  // an empty slot, as editors leave them
    EXPECT_TRUE(fire.bindings()[0].controls.empty());
    EXPECT_EQ(fire.actionMap(), &map);
}

}  // namespace
