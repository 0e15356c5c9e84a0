// The game polls its keys once a frame; a key can go down and up (or up and down) between two
// polls. KeyEdges remembers what the events said in between, so that every press shows in the
// snapshots: a tap shorter than a frame is down for one frame, and a release followed by a new
// press within one frame is up for one frame and then down again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvane {

template <size_t N>
class KeyEdges {
   public:
    void went_down(size_t key) {
        if (key < N) pressed_[key] = 1;
    }
    // A release needs no record: either the key is up at the poll, or it was pressed again,
    // which went_down records.
    void went_up(size_t) {}

    // What the snapshot shows for `key`, which is `down_now` at the poll; forgets the events.
    bool report(size_t key, bool down_now) {
        if (key >= N) return down_now;
        bool shown = down_now;
        if (pending_[key]) {
            shown = true;  // the press that had to wait for its release to be seen
            pending_[key] = 0;
        } else if (pressed_[key]) {
            if (shown_[key]) {
                // The game saw the key down last frame and never saw it go up: the release
                // first, the new press next frame.
                shown = false;
                pending_[key] = 1;
            } else {
                shown = true;  // a press, even one already released again
            }
        }
        pressed_[key] = 0;
        shown_[key] = shown ? 1 : 0;
        return shown;
    }

   private:
    uint8_t pressed_[N] = {};
    uint8_t pending_[N] = {};
    uint8_t shown_[N] = {};
};

}  // namespace korvane
