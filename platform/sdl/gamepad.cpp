#include "platform/sdl/gamepad.h"

namespace korvane {

Gamepad::~Gamepad() {
    stop();
}

bool Gamepad::start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Polled once a pass: events would only wait in the queue behind the four a pass.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    started_ = true;
    return true;
}

void Gamepad::stop() {
    if (pad_ != nullptr) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

const char* Gamepad::name() const {
    return pad_ != nullptr ? SDL_GameControllerName(pad_) : nullptr;
}

void Gamepad::poll(PadState& out) {
    out = PadState{};
    if (!started_) return;
    // With the events off, the devices are looked at (and plugged ones found) only here.
    SDL_GameControllerUpdate();
    if (pad_ != nullptr && !SDL_GameControllerGetAttached(pad_)) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    if (pad_ == nullptr) {
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n && pad_ == nullptr; ++i)
            if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
        if (pad_ == nullptr) return;
    }
    out.connected = true;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(pad_, static_cast<SDL_GameControllerButton>(b)) != 0)
            out.buttons |= 1u << b;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        out.axes[a] = SDL_GameControllerGetAxis(pad_, static_cast<SDL_GameControllerAxis>(a));
}

}  // namespace korvane
