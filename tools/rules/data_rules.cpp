/*
 * Checks what the game would open from a folder: each path its tables name, and the text and
 * numbers already read from such files. missing_game_files walks the tables and hands each path to
 * a helper that appends one finding or nothing, so a single call reports every missing file it
 * meets. The other two functions return the fault as text, empty when there is none.
 */
#include "tools/rules/data_rules.h"

#include <cmath>
#include <filesystem>

#include "game/mission/mission_tables.h"
#include "game/render/resources.h"
#include "game/sound/sound.h"
#include "platform/assets/text.h"
#include "platform/files/data_folders.h"

namespace korvane::rules {

namespace fs = std::filesystem;

namespace {

// "./data/map3/" -> "map3"
std::string map_folder_of(const char* map_dir) {
    // Drops the 7 characters of "./data/" and the closing slash: 12 characters give substr(7, 4),
    // "map3". A folder written any other way would be cut in the wrong place.
    std::string d = map_dir;
    return d.substr(7, d.size() - 8);
}

void require(const fs::path& file, const std::string& what, std::vector<Finding>& out) {
    // With the error code passed in, a path that cannot be looked at becomes a finding instead of
    // an exception that ends the whole check.
    std::error_code ec;
    const fs::file_status s = fs::status(file, ec);
    std::string why = "is missing";
    if (fs::is_regular_file(s)) {
        const char* outside = data_file_refusal(file.c_str());
        if (outside == nullptr) return;
        out.push_back(
            {file.lexically_normal().string(), what + " is " + outside + ": the game will not open it"});
        return;
    }
    if (fs::is_directory(s))
        why = "is a folder, not a file";
    else if (fs::exists(s))
        why = "is not a regular file";
    else if (ec && ec != std::errc::no_such_file_or_directory)
        why = "cannot be looked at: " + ec.message();
    out.push_back({file.lexically_normal().string(), what + " " + why});
}

}  // namespace

std::vector<Finding> missing_game_files(const std::string& game_dir, const std::string& map_dir) {
    std::vector<Finding> out;
    const fs::path root(game_dir);
    for (int row = 0; row < MISSION_COUNT; ++row) {
        const Mission& m = missions[row];
        if (!map_dir.empty() && map_folder_of(m.map_dir) != map_dir) continue;
        const std::string where = "mission " + std::to_string(row) + " (" + m.menu_name + "): its ";
        const fs::path base = root / m.map_dir;
        require(base / "temp.bd1", where + "map", out);
        require(base / (std::string(m.file_stem) + ".pd1"), where + "points", out);
        if (row < PLAYABLE_MISSION_COUNT)
            require(base / (std::string(m.file_stem) + ".txt"), where + "briefing", out);
    }
    // Meshes, sounds and textures belong to no single map, so a check of one map ends here.
    if (!map_dir.empty()) return out;
    for (int id = 0; id < MESH_COUNT; ++id) require(root / mesh_files[id], "mesh " + std::to_string(id), out);
    for (const SoundFile& s : sound_files) require(root / s.path, "sound " + std::to_string(s.id), out);
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
        if (texture_slots[slot].file != nullptr)
            require(root / texture_slots[slot].file, "texture " + std::to_string(slot), out);
    }
    return out;
}

std::string briefing_text_fault(const char* text, size_t length, bool cut_by_the_limit) {
    std::string utf8;
    // The decoded text is thrown away; only the result counts. A cut page of 799 bytes ending in
    // the first half of a character fails here and passes below at 798, while an earlier fault
    // fails both times.
    DecodeResult r = cp932_to_utf8(reinterpret_cast<const uint8_t*>(text), length, utf8);
    // The game's cut may fall inside a two-byte character; the text before it is what counts.
    if (!r && cut_by_the_limit && length > 0)
        r = cp932_to_utf8(reinterpret_cast<const uint8_t*>(text), length - 1, utf8);
    return r ? std::string() : r.reason;
}

std::string point_number_fault(const Point& p) {
    if (!std::isfinite(p.pos.x) || !std::isfinite(p.pos.y) || !std::isfinite(p.pos.z))
        return "its position is not a number";
    if (!std::isfinite(p.angle)) return "its facing is not a number";
    return {};
}

}  // namespace korvane::rules
