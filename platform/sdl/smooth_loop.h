// The main loop of smooth motion: the game steps every 30 ms as always, and in between pictures
// are drawn as often as the cap allows, each from the last two steps mixed by how far the clock
// is through the current one, with mouse look ahead of the step. A step keeps its time even when
// a picture is being made: one that falls due while the rasteriser finishes a picture runs then,
// and one due before a picture could be handed over is waited for first. Classic motion keeps
// the shell's own loop (one picture a step).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files/write_file.h"

namespace korvane {

struct DrawList;
struct Game;
struct InputRecord;

// Lines of timings, buffered, flushed about once a second, so a run stopped from outside still
// leaves most of them.
class StatsLines {
   public:
    ~StatsLines();
    // An empty path writes nothing; false with the reason when the file cannot be made.
    bool open(const std::string& path, std::string* why);
    // "n a b" or, with three values, "n a b c".
    void write(long n, int64_t a, int64_t b);
    void write(long n, int64_t a, int64_t b, int64_t c);
    // Closes the file; false with the reason when a line could not be written.
    bool close(std::string* why);

   private:
    void add(long n, const char* line, int length);
    OutputFile file_;
};

// What the loop needs from the shell around the game.
class LoopShell {
   public:
    virtual ~LoopShell() = default;
    // Takes the window's events; false when the game is to end.
    virtual bool pump() = 0;
    virtual bool focused() = 0;
    // The input of a step (the mouse held by the window in a mission); false while the game
    // stands still (paused), when no step runs.
    virtual bool sample(InputRecord& input) = 0;
    // After each step.
    virtual void after_step() {}
    // The look not yet taken by a step, for a picture `fraction` of the way through the step:
    // the mouse's movement, and that share of what the gamepad's stick is turning. In counts.
    virtual void look(float fraction, float& dx, float& dy) = 0;
    // Draws the list (it may add to it first); `after_step` says it is the first picture since
    // a step ran. Once it has returned the list may change: the picture is in the rasteriser's
    // hands.
    virtual void draw(DrawList& list, bool after_step) = 0;
    // Waits until the picture drawn is finished or the clock reads `until_us`, whichever comes
    // first; true when the picture is finished.
    virtual bool wait_drawn(int64_t until_us) = 0;
    // Shows the picture drawn.
    virtual void present() = 0;
    // While the game stands still: `still`, the game as its last step left it, with what the
    // shell puts over it.
    virtual void show_still(const DrawList& still) = 0;
};

struct SmoothLoopOptions {
    int cap_hz = 60;                 // pictures a second at most; 0: no cap
    int64_t start_us = 0;            // when the program began, for the stats' times
    StatsLines* steps = nullptr;     // a line a step: number, start, work, wait (microseconds)
    StatsLines* pictures = nullptr;  // a line a picture: number, start, work
    // The clock the beat is kept with, and its wait; a test puts a clock of its own here.
    int64_t (*now)() = nullptr;             // monotonic_us when none
    void (*wait_until)(int64_t) = nullptr;  // wait_until_us when none
};

void run_smooth_loop(Game& g, LoopShell& shell, const SmoothLoopOptions& options);

}  // namespace korvane
