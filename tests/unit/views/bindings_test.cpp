// The binding table: what takes an input in each context, and the README's key table,
// which is this table written out.
#include "views/bindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using core::Key;
using core::Modifiers;
using core::MouseButton;
using engine::ViewKind;
using views::Command;
using views::Context;
using views::Trigger;
using views::When;
using views::WheelTurn;

namespace {

// Modifiers combine with |, as in Ctrl | Shift below; these short names keep each row on one line.
constexpr Modifiers None = Modifiers::None, Shift = Modifiers::Shift, Ctrl = Modifiers::Ctrl;
// A Context is given as view kind, display mode and whether a list has the keyboard; the zoomed
// contexts add a fourth value, true, which the others leave at its default.
constexpr Context windowedB{ViewKind::Windowed, core::DisplayMode::B, false};
constexpr Context fullScreenB{ViewKind::FullScreen, core::DisplayMode::B, false};
constexpr Context listHasKeysB{ViewKind::Windowed, core::DisplayMode::B, true};
// Mode C over a list: the rows expect an arrow to scroll here, while in mode B with a list the
// arrow goes to the list.
constexpr Context listHasKeysC{ViewKind::FullScreen, core::DisplayMode::C, true};
constexpr Context fullScreenC{ViewKind::FullScreen, core::DisplayMode::C, false};
constexpr Context zoomedA{ViewKind::Windowed, core::DisplayMode::A, false, true};
// Zoomed with a list holding the keyboard: the rows expect an arrow to pan here, so being zoomed
// outweighs mode C for arrows.
constexpr Context zoomedListHasKeysC{ViewKind::FullScreen, core::DisplayMode::C, true, true};

// One lookup and its expected outcome; the trigger is a key, a mouse button or a wheel turn, each
// of which converts into a Trigger.
struct LookupRow {
    const char *name;
    Trigger trigger;
    Modifiers modifiers;
    Context context;
    std::optional<Command> command;   // none: the input goes on to the focused control
};

// Rows come in pairs that differ in one part (a modifier, the context or the key), so each pair
// shows where a binding starts and stops taking an input; for example Delete trashes in the
// full-screen view but goes to the list when a list has the keyboard.
const LookupRow lookupRows[] = {
    {"ShiftSpaceBackInAList", Key::Space, Shift, listHasKeysB, Command::StepBack},
    {"CtrlShiftSpaceForward", Key::Space, Ctrl | Shift, windowedB, Command::StepForward},
    {"ArrowScrollsInModeCOverAList", Key::Down, None, listHasKeysC, Command::ScrollDown},
    {"ArrowGoesToTheListInModeB", Key::Down, None, listHasKeysB, std::nullopt},
    {"PageDownStepsWithoutAList", Key::PageDown, None, windowedB, Command::StepForward},
    {"PageDownGoesToTheList", Key::PageDown, None, listHasKeysC, std::nullopt},
    {"HomeGoesToTheList", Key::Home, None, listHasKeysB, std::nullopt},
    {"DeleteGoesToTheList", Key::Delete, None, listHasKeysB, std::nullopt},
    {"DeleteTrashes", Key::Delete, None, fullScreenB, Command::Trash},
    {"ShiftDeleteGoesOn", Key::Delete, Shift, windowedB, std::nullopt},
    {"CtrlZPutsBackInAList", Key::Z, Ctrl, listHasKeysB, Command::PutBack},
    {"ZAloneGoesOn", Key::Z, None, windowedB, std::nullopt},
    {"CtrlQExitsInAList", Key::Q, Ctrl, listHasKeysC, Command::Exit},
    {"CtrlShiftQGoesOn", Key::Q, Ctrl | Shift, windowedB, std::nullopt},
    {"F11SwitchesInAList", Key::F11, None, listHasKeysB, Command::SwitchView},
    {"ShiftF11GoesOn", Key::F11, Shift, fullScreenB, std::nullopt},
    {"EscapeLeavesTheFullScreenView", Key::Escape, None, fullScreenB, Command::LeaveFullScreen},
    {"EscapeGoesOnInTheWindow", Key::Escape, None, windowedB, std::nullopt},
    {"OtherKeyGoesOn", Key::Other, None, windowedB, std::nullopt},
    {"CtrlRightButtonBack", MouseButton::Right, Ctrl, listHasKeysB, Command::StepBack},
    {"ShiftWheelTowardsForward", WheelTurn::TowardsUser, Shift, fullScreenB, Command::StepForward},
    // The zoom's inputs, and what stays as it was while nothing is zoomed.
    {"ShiftPlusZoomsIn", Key::Plus, Shift, windowedB, Command::ZoomIn},
    {"EqualZoomsIn", Key::Equal, None, fullScreenB, Command::ZoomIn},
    {"PlusGoesToTheList", Key::Plus, None, listHasKeysB, std::nullopt},
    {"OneGoesToTheList", Key::Digit1, None, listHasKeysC, std::nullopt},
    {"CtrlOneGoesOn", Key::Digit1, Ctrl, windowedB, std::nullopt},
    {"ZeroFits", Key::Digit0, None, zoomedA, Command::ZoomFit},
    {"ShiftRTurnsBack", Key::R, Shift, windowedB, Command::TurnCounterClockwise},
    {"CtrlWheelAwayZoomsIn", WheelTurn::AwayFromUser, Ctrl, windowedB, Command::ZoomIn},
    {"CtrlWheelTowardsZoomsOut", WheelTurn::TowardsUser, Ctrl, zoomedA, Command::ZoomOut},
    {"CtrlShiftWheelSteps", WheelTurn::TowardsUser, Ctrl | Shift, windowedB, Command::StepForward},
    {"MiddleButtonLoupe", MouseButton::Middle, None, windowedB, Command::Loupe},
    {"ArrowPansZoomedInModeA", Key::Left, None, zoomedA, Command::PanLeft},
    {"ArrowPansZoomedOverAList", Key::Down, None, zoomedListHasKeysC, Command::PanDown},
    {"ArrowScrollsInModeCUnzoomed", Key::Down, None, fullScreenC, Command::ScrollDown},
    {"LeftButtonGrabsZoomed", MouseButton::Left, None, zoomedA, Command::Grab},
    {"LeftButtonStepsUnzoomed", MouseButton::Left, None, fullScreenC, Command::StepForward},
};

class Lookup : public ::testing::TestWithParam<LookupRow> {};

TEST_P(Lookup, FindsTheFirstBindingThatTakesTheInput)
{
    const LookupRow &row = GetParam();
    // bindingFor gives the binding that takes the input, or null when none does and the input goes
    // on to the focused control.
    const views::Binding *binding = views::bindingFor(row.trigger, row.modifiers, row.context);
    // An assertion rather than an expectation: a mismatch stops here, so the line below never
    // dereferences an empty optional.
    ASSERT_EQ(binding != nullptr, row.command.has_value());
    if (binding) {
        EXPECT_EQ(binding->command, *row.command);
    }
}

// Each row's name becomes its test's name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Lookup, ::testing::ValuesIn(lookupRows),
                         [](const auto &info) { return std::string(info.param.name); });

// Only Delete ignores a held key's repeats.
TEST(Bindings, OnlyDeleteIgnoresRepeats)
{
    // Every binding is checked: repeats is false for the trash command and true for every other
    // command.
    for (const views::Binding &b : views::bindings())
        EXPECT_EQ(b.repeats, b.command != Command::Trash);
}

// The README's key table, row by row, as this table writes it out.
std::string inputName(const Trigger &trigger)
{
    // The trigger is checked as a mouse button, then as a wheel turn, and taken as a key last;
    // std::get throws if it holds none of these.
    if (const MouseButton *button = std::get_if<MouseButton>(&trigger)) {
        switch (*button) {
        case MouseButton::Left: return "left button";
        case MouseButton::Right: return "right button";
        case MouseButton::Middle: return "middle button";
        // MouseButton::None falls through to the question mark below, which would then appear in
        // the generated row.
        case MouseButton::None: break;
        }
        return "?";
    }
    if (const WheelTurn *turn = std::get_if<WheelTurn>(&trigger))
        return *turn == WheelTurn::TowardsUser ? "wheel towards you" : "wheel away from you";
    // Each enumerator has a case and there is no default, so a compiler warning for unhandled
    // enumerators catches a new key; the texts must match the README's Input column exactly.
    switch (std::get<Key>(trigger)) {
    case Key::Space: return "Space";
    case Key::PageUp: return "Page Up";
    case Key::PageDown: return "Page Down";
    case Key::End: return "End";
    case Key::Home: return "Home";
    case Key::Left: return "Left arrow";
    case Key::Up: return "Up arrow";
    case Key::Right: return "Right arrow";
    case Key::Down: return "Down arrow";
    case Key::Delete: return "Delete";
    case Key::Escape: return "Escape";
    case Key::F11: return "F11";
    case Key::Q: return "Q";
    case Key::Z: return "Z";
    case Key::Plus: return "+ (keypad too)";
    case Key::Equal: return "=";
    case Key::Minus: return "- (keypad too)";
    case Key::Digit0: return "0 (keypad too)";
    case Key::Digit1: return "1 (keypad too)";
    case Key::Digit2: return "2";
    case Key::Digit3: return "3";
    case Key::L: return "L";
    case Key::R: return "R";
    case Key::Other: break;
    }
    return "?";
}

// An empty optional is written as "anything" and Modifiers::None as "nothing"; any other value
// lists the held keys.
std::string heldName(const std::optional<Modifiers> &held)
{
    if (!held)
        return "anything";
    if (*held == None)
        return "nothing";
    std::string names;
    // Names go in the fixed order Ctrl, Shift, Alt, joined by a plus: Ctrl | Shift gives
    // "Ctrl+Shift", and Shift alone gives "Shift".
    for (const auto &[bit, name] : {std::pair{Ctrl, "Ctrl"}, {Shift, "Shift"}, {Modifiers::Alt, "Alt"}}) {
        // The test is a bitwise and on the int values, so each held key is found whatever else is
        // held with it.
        if (int(*held) & int(bit))
            names += (names.empty() ? "" : "+") + std::string(name);
    }
    return names;
}

// The texts form the When column; a When value without a case shows as a question mark.
std::string whenName(When when)
{
    switch (when) {
    case When::Always: return "always";
    case When::ModeC: return "in display mode C";
    case When::PanelLacksKeyboard: return "no list has the keyboard";
    case When::FullScreen: return "in the full-screen view";
    case When::Zoomed: return "zoomed";
    }
    return "?";
}

// Each text is a cell of the README's Does column, so a change to a description here must be made
// there too, or the table test fails.
std::string commandName(Command command)
{
    switch (command) {
    case Command::StepForward: return "next picture";
    case Command::StepBack: return "previous picture";
    case Command::ShowFirst: return "first picture, as a click on that entry of the picture list";
    case Command::ShowLast: return "last picture, as a click on that entry of the picture list";
    case Command::ScrollLeft: return "scroll the picture towards its left edge";
    case Command::ScrollUp: return "scroll the picture towards its top edge";
    case Command::ScrollRight: return "scroll the picture towards its right edge";
    case Command::ScrollDown: return "scroll the picture towards its bottom edge";
    case Command::Trash:
        return "move the picture on screen to the trash; the next picture shows (the one before it at the end)";
    case Command::PutBack:
        return "put back the picture moved to the trash most recently since the viewer started, then the one "
               "before it";
    case Command::SwitchView: return "switch between the window and the full-screen view";
    case Command::LeaveFullScreen: return "leave the full-screen view for the window";
    case Command::Exit: return "save the settings and quit, as the \"Exit\" button does";
    case Command::ZoomIn:
        return "zoom in by a factor of the square root of 2, up to 1600 %, keeping the picture point under the "
               "pointer (the view's centre when the pointer is not over it)";
    case Command::ZoomOut: return "zoom out the same way, down to the fit (100 % for a picture smaller than the view)";
    case Command::Zoom100: return "100 %: one picture pixel a device pixel";
    case Command::Zoom200: return "200 %";
    case Command::Zoom300: return "300 %";
    case Command::ZoomFit: return "back to the display mode's fit";
    case Command::PanLeft: return "move the picture to show more of its left part";
    case Command::PanUp: return "move the picture to show more of its top";
    case Command::PanRight: return "move the picture to show more of its right part";
    case Command::PanDown: return "move the picture to show more of its bottom";
    case Command::Grab:
        return "a drag moves the picture; a click that moves less than a few device pixels steps to the next picture";
    case Command::Loupe: return "while held: 100 % around the pointer (twice the zoom when at 100 % or more)";
    case Command::Lock: return "lock the zoom: a step keeps the scale and the place; again unlocks";
    case Command::TurnClockwise: return "turn the picture on screen a quarter clockwise, until the viewer ends";
    case Command::TurnCounterClockwise: return "turn the picture on screen a quarter counter-clockwise";
    }
    return "?";
}

std::vector<std::string> tableRows()
{
    // The header and the separator come first, then one row per binding in the table's order; the
    // comparison is row by row, so the order counts.
    std::vector<std::string> rows = {"| Input | Held | When | Does |", "|---|---|---|---|"};
    for (const views::Binding &b : views::bindings()) {
        std::string does = commandName(b.command);
        // Only the trash binding has repeats off, so only its row gets this ending.
        if (!b.repeats)
            does += "; held down, only once";
        rows.push_back("| " + inputName(b.trigger) + " | " + heldName(b.modifiers) + " | " + whenName(b.when)
                       + " | " + does + " |");
    }
    return rows;
}

std::vector<std::string> readmeRows()
{
    // PITORIKA_README is defined outside this file; a file that can't be opened reads as no lines,
    // which gives an empty list and a failing comparison rather than a crash.
    std::ifstream readme(PITORIKA_README);
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        // rfind with position 0 only looks at the start, so this tests whether the line begins
        // with the heading mark.
        if (line.rfind("## ", 0) == 0) {
            // A second heading after the section ends it, even if the section held no table.
            if (inSection)
                break;
            // Only this exact heading opens the section; any other heading before it leaves it
            // closed.
            inSection = line == "## Keys and mouse";
        } else if (inSection && line.rfind("|", 0) == 0) {
            rows.push_back(line);
        } else if (!rows.empty()) {
            break;   // the first table of the section ends
        }
    }
    return rows;
}

TEST(Bindings, TheReadmeKeyTableIsTheBindingTable)
{
    // Comparing whole vectors prints both lists on a failure, so a missing, extra or reordered row
    // shows.
    EXPECT_EQ(readmeRows(), tableRows());
}

} // namespace
