/*
 * Builds the events that input sources hand over. The factories fill in the fields their kind uses
 * and leave the others at their defaults, so a reader must look at kind first. Button events are
 * validated here and throw on a bad control, while positions, amounts and finger ids are taken as
 * given.
 */
#include "engine/input/InputSource.h"

#include <string>

namespace engine {

InputEvent InputEvent::Button(int control, bool pressed) {
    // The range test cannot be left to TypeOf, which answers Button for numbers it does not know:
    // -1 would pass as a button.
    if (control < 0 || control >= controls::kCount || controls::TypeOf(control) != ControlType::Button)
        throw InputPathError("control " + std::to_string(control) + " is not a button");
    InputEvent e;
    e.kind = Kind::Button;
    e.control = control;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::ButtonAt(std::string_view path, bool pressed) {
    return Button(controls::ResolveOne(path, ControlType::Button), pressed);
}

InputEvent InputEvent::MouseMove(Vector2 position) {
    InputEvent e;
    e.kind = Kind::MouseMove;
    e.vector = position;
    return e;
}

InputEvent InputEvent::MouseDelta(Vector2 delta) {
    InputEvent e;
    e.kind = Kind::MouseDelta;
    e.vector = delta;
    return e;
}

InputEvent InputEvent::Scroll(Vector2 delta) {
    InputEvent e;
    e.kind = Kind::Scroll;
    e.vector = delta;
    return e;
}

InputEvent InputEvent::Finger(int fingerId, TouchPhase phase, Vector2 position) {
    InputEvent e;
    e.kind = Kind::Touch;
    e.fingerId = fingerId;
    e.phase = phase;
    e.vector = position;
    return e;
}

}  // namespace engine
