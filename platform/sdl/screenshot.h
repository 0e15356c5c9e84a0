// The screenshot key: the frame just drawn, read from the back buffer, saved as a PNG file in the
// player's pictures folder, and a line on the screen for a few seconds saying where. The line is
// added to the draw list after the game's frame is built, so nothing of the game sees it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace korvane {

struct DrawList;
struct Game;

// The file name of a shot: the date and time, then what was on the screen: the mission's row
// and menu name ("2026-12-20_17-05-12_mission-01_building-ext"), or the screen ("menu",
// "opening", "briefing-01_..."); `serial` above 1 tells apart shots of the same second.
std::string screenshot_file_name(const std::tm& when, int game_state, int mission, const char* menu_name,
                                 int serial);

class Screenshots {
   public:
    // `folder` is where shots go ("" for nowhere: the key then says so); `key` a virtual-key code.
    void configure(const std::string& folder, int key);

    // True when the key went down in the frame just built.
    bool wanted(const Game& g) const;
    // Reads the drawn frame of the current GL context (width x height pixels) and saves it;
    // the message line says where, or why not. `now_ms` is a monotonic time.
    void save(const Game& g, int width, int height, int64_t now_ms);
    // The message line, while it is due, at the top of the screen.
    void add_message(DrawList& list, int64_t now_ms) const;

    const std::string& message() const { return message_; }

   private:
    std::string folder_;
    std::string shown_folder_;
    int key_ = 0;
    std::string message_;
    int64_t message_until_ms_ = 0;
};

}  // namespace korvane
