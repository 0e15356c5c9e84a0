// A small complete game folder made in code for the tests of the real game: config.dat, a room
// map in every map folder, the points and briefings of every mission, the fixed textures, a
// glyph sheet whose glyphs are plain blocks (so text shows as boxes at known pixels), a title,
// skies and the 13 sounds. Every picture is made so that a mirror or a flip shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::test {

struct FixtureOptions {
    bool sound = false;
    uint8_t brightness = 0;
    bool full_screen = false;
    bool config = true;    // write config.dat
    bool maps = true;      // write the maps (without them the first map load fails)
    bool pictures = true;  // write the fixed textures, glyph sheet, title, skies, skins and sounds
};

// Colours of the fixture's pictures (R, G, B).
struct Rgb {
    uint8_t r, g, b;
};
// The wall texture: left half red, right half blue, its top quarter green across.
constexpr Rgb WALL_LEFT = {220, 30, 30};
constexpr Rgb WALL_RIGHT = {30, 30, 220};
constexpr Rgb WALL_TOP = {30, 220, 30};
// The title: left half yellow, right half cyan.
constexpr Rgb TITLE_LEFT = {240, 240, 20};
constexpr Rgb TITLE_RIGHT = {20, 240, 240};

// A picture: RGBA rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    void set(int x, int y, Rgb c, uint8_t a = 255);
};
Picture wall_picture(int size);
Picture glyph_sheet_picture();

std::vector<uint8_t> bmp_bytes(const Picture& p);  // 24-bit, bottom-up
std::vector<uint8_t> dds_bytes(const Picture& p);  // A8R8G8B8, one level
// 16-bit mono PCM at 22050 Hz: a square wave of `ms` milliseconds.
std::vector<uint8_t> wav_bytes(int ms, int period);

// Writes the whole folder; false with a reason when a file cannot be written.
bool write_fixture_game(const std::string& dir, const FixtureOptions& options, std::string& why);

// Where the fixture puts things, for the tests' expectations (world units).
constexpr float ROOM_HALF = 10.0f;     // the room spans -10..10 in x and z
constexpr float ROOM_HEIGHT = 4.0f;    // walls from 0 up to 4
constexpr float CORRIDOR_END = 90.0f;  // a corridor runs from the room's +z wall to here

}  // namespace korvane::test
