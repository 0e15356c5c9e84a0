// The game's one main loop, for both motions. Each pass takes the window's events, runs the
// steps due (each on the input of its own moment: sample, step, the shell's after-step duties)
// and draws a picture.
//  - Classic motion: a picture tied to each step (the game as the step left it: fraction 1, no
//    look ahead), then the wait until 30 ms after the last pass's wait ended.
//  - Smooth motion: the game steps every 30 ms on a grid, and in between pictures are drawn as
//    often as the cap allows, each from the last two steps mixed by how far the clock is
//    through the current one, with mouse look ahead of the step. A step keeps its time even
//    when a picture is being made: one that falls due while the rasteriser finishes a picture
//    runs then, and one due before a picture could be handed over is waited for first.
// One pass is MainLoop::frame(), so a host with its own frame callback (a browser) can drive the
// loop a pass at a time; run_main_loop is the desktop's: frame() and wait() until the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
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

struct LoopOptions {
    bool classic = false;            // classic motion: a picture a step
    int cap_hz = 60;                 // smooth motion: pictures a second at most; 0: no cap
    int64_t start_us = 0;            // when the program began, for the stats' times
    StatsLines* steps = nullptr;     // a line a step: number, start, work, wait (microseconds)
    StatsLines* pictures = nullptr;  // a line a picture: number, start, work
    // The clock the beat is kept with, and its wait; a test puts a clock of its own here.
    int64_t (*now)() = nullptr;             // monotonic_us when none
    void (*wait_until)(int64_t) = nullptr;  // wait_until_us when none
};

class MainLoop {
   public:
    MainLoop(Game& g, LoopShell& shell, const LoopOptions& options);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // One pass: the window's events, the steps due and a picture. False when the game is to end
    // (then call finish()).
    bool frame();
    // Waits until the next pass is due: classic motion's 30 ms pace, smooth motion's next step
    // or picture. Nothing after a pass without the focus (frame() waited for events then).
    void wait();
    // The last step's line of timings.
    void finish();

   private:
    bool sample_and_step(int64_t now);
    void still_picture();
    void write_step(int64_t next_start);
    bool run_due_steps();
    bool classic_pass();
    bool smooth_pass();

    struct State;
    Game& g_;
    LoopShell& shell_;
    LoopOptions options_;
    std::unique_ptr<State> s_;
};

// The desktop's loop: passes and waits until the game ends.
void run_main_loop(Game& g, LoopShell& shell, const LoopOptions& options);

}  // namespace korvane
