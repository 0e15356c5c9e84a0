// A game controller made by SDL's virtual joystick, as both the input stage's tests and the
// game's end-to-end test plug one in.
#pragma once

#include <SDL.h>

namespace korvane::test {

// Attaches a virtual pad with every controller axis and button; its device index, or -1
// (SDL_GetError says why).
inline int attach_virtual_pad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "korvane test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace korvane::test
