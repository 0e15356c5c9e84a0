// The command line's work: compile, decompile, check, preview and build.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/mission/game_files.h"
#include "game/mission/mission_tables.h"
#include "platform/files/data_folders.h"
#include "platform/files/read_file.h"
#include "platform/files/write_file.h"
#include "tools/mapc/mapc.h"
#include "tools/rules/data_rules.h"

namespace fs = std::filesystem;

namespace korvane::mapc {

// Carries out the tool's five commands between JSON sources and the game's .bd1 and .pd1 files.
// Sources go through read_json and the compile functions into a CompiledMap or CompiledMission,
// which is then checked, written as bytes or drawn. Findings gather in a Report for the file at
// hand; check and build merge these into one total, print it at the end and take the exit status
// from it. Both read a folder's map before its missions, since missions are checked against the
// map, and build leaves briefings for last because their pictures are drawn from the compiled
// missions. The mission table ties folder names and file stems to rows.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* why) {
    return read_whole_file(path.c_str(), kind_of_data_file(path.c_str()), out, why);
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data, std::string* why) {
    return write_whole_file(path, data.data(), data.size(), why);
}

// Makes the parent folders first, so a build can start from an empty game directory. The
// error_code form of create_directories returns a failure here instead of throwing, and gives no
// error for a folder that is already there. A bare file name has no parent, so ec stays clear and
// the write goes ahead.
bool write_game_file(const std::string& path, const std::vector<uint8_t>& data, std::string* why) {
    const fs::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (ec) {
        if (why != nullptr) *why = "cannot make " + p.parent_path().string() + ": " + ec.message();
        return false;
    }
    return write_file(path, data, why);
}

namespace {

// The line and column of byte `at` of a file, counting from 1.
std::string line_and_column(const std::vector<uint8_t>& bytes, size_t at) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < at && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + " column " + std::to_string(col);
}

// Where the source first opens an array or object deeper than MAX_JSON_NESTING, or npos. Only
// the brackets outside strings count; anything else wrong is the parser's to say.
size_t too_deep_at(const std::vector<uint8_t>& bytes) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        if (in_string) {
            // A backslash covers just the one byte after it. In \" the quote is skipped and the
            // string stays open; in \\" the second backslash uses up the escape and the quote
            // closes the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before the comparison, so exactly MAX_JSON_NESTING open brackets
            // pass and the next one is the position returned.
            if (++depth > MAX_JSON_NESTING) return i;
        } else if (c == ']' || c == '}') {
            // An unmatched closer takes the depth below zero. That needs no care here, because the
            // parser stops at such a closer before it reaches what follows.
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

bool read_json(const std::string& path, Json& out, Report& r) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_file(path, bytes, &why)) {
        r.error("", "cannot read the file: " + why);
        return false;
    }
    // Done before the parser runs, so a source nested too deep never becomes a Json value that
    // later code would have to walk.
    if (const size_t at = too_deep_at(bytes); at != std::string::npos) {
        r.error(line_and_column(bytes, at), "arrays and objects nested deeper than " +
                                                std::to_string(MAX_JSON_NESTING) + " levels: not read");
        return false;
    }
    try {
        out = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        // Tell the line and column of the byte the parser stopped at.
        std::string what = e.what();
        // The library's message begins with its own exception tag and position. Cutting at "syntax
        // error" drops both, as the position is told separately; a message without those words is
        // kept whole.
        const size_t cut = what.find("syntax error");
        if (cut != std::string::npos) what = what.substr(cut);
        // The parser counts bytes from 1 and line_and_column takes an index from 0, hence the
        // minus one. A byte of 0 is passed as it is, since subtracting from an unsigned 0 would
        // wrap to a huge index.
        r.error(line_and_column(bytes, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON: " + what);
        return false;
    }
    return true;
}

// Expects an object at the top, since it asks each member for its key and writes the outer braces
// itself. A member such as "b": [{"x":2},{"x":3}] is spread with each element on its own line,
// while "a": [1,2] stays on one line. An object with no members gives just the two braces.
std::string dump_json(const Json& j) {
    // One element a line: blocks and points stay readable and diff well.
    std::string s = "{\n";
    // Counts along with the iterator so that the last member can be told apart: with 3 members, k
    // = 0 and 1 get a comma and k = 2 does not.
    size_t k = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        // The key is dumped as a Json string, which adds the quotes and escapes whatever the key
        // holds.
        s += "  " + Json(it.key()).dump() + ": ";
        // The first element alone decides the layout. The emptiness test must come before [0],
        // which needs an element to be there.
        if (it->is_array() && !it->empty() && (*it)[0].is_object()) {
            s += "[\n";
            for (size_t i = 0; i < it->size(); ++i)
                s += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            s += "  ]";
        } else {
            s += it->dump();
        }
        s += k + 1 < j.size() ? ",\n" : "\n";
    }
    return s + "}\n";
}

namespace {

// Findings go to stderr, which keeps stdout for the closing summary of check and build.
void print(const Report& r) {
    for (const std::string& l : r.lines()) std::fprintf(stderr, "%s\n", l.c_str());
}

// Lower-cases the extension, so OUT.BD1 on the command line is taken as .bd1. The folder scans do
// not use this and compare extensions as they are spelled. The lambda takes an unsigned char
// because tolower is undefined for negative values other than EOF.
std::string extension(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

std::vector<uint8_t> text_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

struct Totals {
    // Counts the files looked at, whether or not they passed.
    int maps = 0, missions = 0, briefings = 0;
};

struct Checker {
    Report all;
    Totals totals;

    // A map directory of sources (map.json, STEM.json, STEM.txt) or of game files (temp.bd1,
    // STEM.pd1, STEM.txt). pictures_dir: where briefing pictures are looked for ("" = none);
    // generated: names the build will draw.
    void map_dir(const fs::path& dir, bool sources, const fs::path& game_root,
                 const std::set<std::string>& generated) {
        const std::string dir_name = dir.filename().string();
        CompiledMap map;
        Report mr((dir / (sources ? "map.json" : "temp.bd1")).string());
        // Stays false when the map could not be read or compiled. The missions are then still read
        // for their own errors, but not checked against a map that was not properly filled.
        bool map_ok = false;
        if (sources) {
            Json src;
            map_ok = read_json(mr.file(), src, mr) && compile_map(src, map, mr);
        } else {
            std::vector<uint8_t> bytes;
            std::string why;
            if (!read_file(mr.file(), bytes, &why))
                mr.error("", "cannot read the file: " + why);
            else
                map_ok = load_map_bytes(bytes, map, mr);
            // Runs for game files alone, where the map's folder is at hand as the game has it;
            // check_map below runs for both forms.
            if (map_ok) check_map_files(map, dir.string(), mr);
        }
        if (map_ok) check_map(map, mr);
        all.merge(mr);
        totals.maps += 1;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
        // directory_iterator gives entries in no set order. Sorting makes the findings come out in
        // the same order on every run and machine.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string stem = f.stem().string();
            const std::string ext = f.extension().string();
            // In a source folder every .json except map.json is a mission; in a game folder the
            // .pd1 files are.
            if (sources ? (ext == ".json" && stem != "map") : ext == ".pd1") {
                Report r(f.string());
                CompiledMission m;
                bool ok;
                if (sources) {
                    Json src;
                    ok = read_json(f.string(), src, r) && compile_mission(src, m, r);
                } else {
                    std::vector<uint8_t> bytes;
                    std::string why;
                    ok = read_file(f.string(), bytes, &why);
                    if (!ok) r.error("", "cannot read the file: " + why);
                    // Loads only what was read: after a failed read the bytes mean nothing, and
                    // the failure has already been reported.
                    ok = ok && load_mission_bytes(bytes, m, r);
                }
                // The row is found by folder name and file stem together. No row is a warning and
                // not an error, and the mission is still checked, with the negative row passed on
                // to check_mission.
                const int row = mission_row(dir_name, stem);
                if (row < 0) r.warning("", "no row of the mission table uses " + dir_name + "/" + stem);
                if (ok && map_ok) check_mission(map, m, row, r);
                all.merge(r);
                totals.missions += 1;
            } else if (ext == ".txt") {
                Report r(f.string());
                std::vector<uint8_t> bytes;
                BriefingInfo info;
                std::string why;
                if (!read_file(f.string(), bytes, &why))
                    r.error("", "cannot read the file: " + why);
                else if (check_briefing(bytes, info, r)) {
                    // A briefing names one picture, or two when info.second is set. The names
                    // stand on its first lines, so k + 1 is the line number told in the findings.
                    for (int k = 0; k < (info.second ? 2 : 1); ++k) {
                        const std::string& name = info.pictures[k];
                        const char* refusal = nullptr;
                        char unused[1];
                        // Asked for the verdict and the refusal text alone: the buffer is given as
                        // size 0 and never read. A refused name is reported here and skipped, so
                        // it is not also reported as missing.
                        if (!resolve_data_file("", ("./data/briefing/" + name + ".bmp").c_str(), unused, 0,
                                               &refusal)) {
                            r.error(
                                "line " + std::to_string(k + 1),
                                "the picture name " + name + " " + refusal + ": the game will not open it");
                            continue;
                        }
                        const fs::path pic = game_root / "data" / "briefing" / (name + ".bmp");
                        // Accepted by name before the disk result matters, since a picture the
                        // build will draw need not exist yet.
                        if (generated.count(name)) continue;
                        // An empty game_root, as for sources, leaves nowhere to look, so a picture
                        // that is not in `generated` falls through to the missing error.
                        if (!game_root.empty() && fs::is_regular_file(pic)) {
                            // A picture that is present can still be refused because of where its
                            // path leads, so being there is not enough.
                            if (const char* outside = data_file_refusal(pic.c_str())) {
                                r.error("line " + std::to_string(k + 1), "the picture " + pic.string() +
                                                                             " is " + outside +
                                                                             ": the game will not open it");
                            }
                            continue;
                        }
                        r.error("line " + std::to_string(k + 1), "the picture " + name + ".bmp is missing");
                    }
                    // Looked for only with a game directory and a sky number above 0; sky 3 asks
                    // for data/sky/sky3.bmp.
                    if (!game_root.empty() && info.sky > 0 &&
                        !fs::is_regular_file(game_root / "data" / "sky" /
                                             ("sky" + std::to_string(info.sky) + ".bmp")))
                        r.error("line 3",
                                "the sky picture sky" + std::to_string(info.sky) + ".bmp is missing");
                }
                all.merge(r);
                totals.briefings += 1;
            }
        }
    }
};

// Names of the briefing pictures the build draws for a content map directory.
std::set<std::string> drawn_pictures(const fs::path& content_map_dir) {
    // For a folder map1 holding m2.json this gives map1_m2 and map1_m2_near. command_build takes
    // the same two forms apart again to find the mission to draw, so the naming must change in
    // both places together.
    std::set<std::string> names;
    const std::string dir = content_map_dir.filename().string();
    for (const auto& e : fs::directory_iterator(content_map_dir)) {
        if (e.path().extension() != ".json" || e.path().stem() == "map") continue;
        names.insert(dir + "_" + e.path().stem().string());
        names.insert(dir + "_" + e.path().stem().string() + "_near");
    }
    return names;
}

// "" for a regular file; otherwise what stands at its name instead, as a finding says it: a FIFO
// or a folder named like a source is not a missing file.
std::string not_a_file(const fs::path& p) {
    // status follows links, so a link to a regular file passes and a link to nothing counts as
    // missing. The error_code form keeps a failed lookup from throwing, so that it ends as a
    // finding.
    std::error_code ec;
    const fs::file_status s = fs::status(p, ec);
    if (fs::is_regular_file(s)) return "";
    if (fs::is_directory(s)) return "is a folder, not a file";
    if (fs::exists(s)) return "is not a regular file (a FIFO, a device or a socket)";
    return "is missing";
}

// Something of that name is there, whatever it is (the reading says what is wrong with it).
bool named(const fs::path& p) {
    // symlink_status looks at the name itself and does not follow it. A map.json that is a broken
    // link therefore still marks its folder as a source map, and the reading then reports it
    // instead of the folder being passed over.
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void require_rows(const fs::path& root, bool sources, Report& r) {
    // Goes from the mission table to the disk, which finds files that are absent; a scan of the
    // folders can only judge the files it meets. Rows that share a map each report it.
    for (int row = 0; row < MISSION_COUNT; ++row) {
        std::string d = missions[row].map_dir;  // "./data/mapN/"
        // Drops the 7 characters of "./data/" and the slash at the end: "./data/map1/" has 12
        // characters, so substr(7, 4) leaves "map1". Every map_dir in the table must have this
        // form, as a shorter one would make substr throw or cut wrongly.
        d = d.substr(7, d.size() - 8);
        const fs::path base = sources ? root / d : root / "data" / d;
        const std::string where = "mission " + std::to_string(row) + " (" + missions[row].menu_name + ")";
        const fs::path map = base / (sources ? "map.json" : "temp.bd1");
        if (const std::string wrong = not_a_file(map); !wrong.empty())
            r.error(where, "its map " + map.string() + " " + wrong);
        const std::string stem = missions[row].file_stem;
        const fs::path points = base / (stem + (sources ? ".json" : ".pd1"));
        if (const std::string wrong = not_a_file(points); !wrong.empty())
            r.error(where, "its points " + points.string() + " " + wrong);
        const fs::path briefing = base / (stem + ".txt");
        // Only the first PLAYABLE_MISSION_COUNT rows must have a briefing; the rows after them
        // need just a map and points.
        if (row < PLAYABLE_MISSION_COUNT) {
            if (const std::string wrong = not_a_file(briefing); !wrong.empty())
                r.error(where, "its briefing " + briefing.string() + " " + wrong);
        }
    }
}

bool load_for_preview(const fs::path& dir, const std::string& stem, CompiledMap& map,
                      CompiledMission& mission, bool& have_mission, Report& r) {
    have_mission = false;
    // The presence of map.json decides the form for both files: the mission is then sought as
    // .json, otherwise as .pd1. The two forms are never mixed in one preview.
    const bool sources = named(dir / "map.json");
    if (sources) {
        Json src;
        r.set_file((dir / "map.json").string());
        if (!read_json(r.file(), src, r) || !compile_map(src, map, r)) return false;
    } else {
        std::vector<uint8_t> bytes;
        r.set_file((dir / "temp.bd1").string());
        std::string why;
        if (!read_file(r.file(), bytes, &why)) {
            r.error("", "cannot read the file (" + why + "; no map.json beside it)");
            return false;
        }
        // The loader's result does not stop the preview. Its findings stay in r for the caller to
        // print, and the picture is drawn from what `map` holds.
        load_map_bytes(bytes, map, r);
    }
    // Returning with have_mission still false makes the caller draw the map alone.
    if (stem.empty() || stem == "-") return true;
    const fs::path f = dir / (stem + (sources ? ".json" : ".pd1"));
    // One Report serves both files, so its file name is switched before the mission is read;
    // otherwise the mission's findings would carry the map's name.
    r.set_file(f.string());
    if (sources) {
        Json src;
        if (!read_json(f.string(), src, r) || !compile_mission(src, mission, r)) return false;
    } else {
        std::vector<uint8_t> bytes;
        if (!read_file(f.string(), bytes)) {
            r.error("", "cannot read the file");
            return false;
        }
        load_mission_bytes(bytes, mission, r);
    }
    have_mission = true;
    return true;
}

}  // namespace

int command_compile(const std::string& src, const std::string& out) {
    Report r(src);
    Json j;
    const std::string ext = extension(out);
    // The output's extension chooses between map and mission, so a wrong one is a command-line
    // error, refused before the source is opened.
    if (ext != ".bd1" && ext != ".pd1") {
        std::fprintf(stderr, "korvane-mapc: %s: the output must end in .bd1 (a map) or .pd1 (a mission)\n",
                     out.c_str());
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (read_json(src, j, r)) {
        if (ext == ".bd1") {
            CompiledMap m;
            if (compile_map(j, m, r)) bytes = map_bytes(m);
        } else {
            CompiledMission m;
            if (compile_mission(j, m, r)) bytes = mission_bytes(m);
        }
    }
    print(r);
    // Leaves before the write when anything was wrong, so a failed compile does not touch an
    // output file from an earlier run.
    if (!r.ok()) return 1;
    std::string why;
    if (!write_file(out, bytes, &why)) {
        std::fprintf(stderr, "korvane-mapc: cannot write %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

int command_decompile(const std::string& in, const std::string& out) {
    Report r(in);
    std::vector<uint8_t> bytes;
    const std::string ext = extension(in);
    if (ext != ".bd1" && ext != ".pd1") {
        std::fprintf(stderr, "korvane-mapc: %s: the input must end in .bd1 (a map) or .pd1 (a mission)\n",
                     in.c_str());
        return 2;
    }
    if (!read_file(in, bytes)) {
        std::fprintf(stderr, "korvane-mapc: cannot read %s\n", in.c_str());
        return 1;
    }
    // Here the input's extension chooses the kind. Unlike compile, the result is written even when
    // the report holds errors, and the last line still turns those errors into status 1.
    const Json j = ext == ".bd1" ? decompile_map(bytes, r) : decompile_mission(bytes, r);
    print(r);
    std::string why;
    if (!write_file(out, text_bytes(dump_json(j)), &why)) {
        std::fprintf(stderr, "korvane-mapc: cannot write %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    return r.ok() ? 0 : 1;
}

int command_check(const std::string& dir_arg) {
    fs::path dir(dir_arg);
    if (dir.filename().empty()) dir = dir.parent_path();  // "map1/" names the folder map1
    Checker c;
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "korvane-mapc: %s is not a directory\n", dir_arg.c_str());
        return 2;
    }
    // The order of these tests decides what DIR is: a data folder makes it a game directory, then
    // map.json makes it one source map, then temp.bd1 one game map. Where map.json and temp.bd1
    // lie side by side, the source is checked.
    if (fs::is_directory(dir / "data")) {
        // A game directory: every row of the mission table, its files read as the game reads them.
        confine_data_files({dir.string()});
        Report rows(dir.string());
        for (const rules::Finding& f : rules::missing_game_files(dir.string())) rows.error(f.file, f.what);
        c.all.merge(rows);
        std::set<std::string> seen;
        for (int row = 0; row < MISSION_COUNT; ++row) {
            std::string d = missions[row].map_dir;
            d = d.substr(7, d.size() - 8);
            // Several rows may use one map folder, and insert reports false for a name already
            // seen, so each folder is checked once. A folder that is not there is skipped, as
            // listing it would throw.
            if (!seen.insert(d).second || !fs::is_directory(dir / "data" / d)) continue;
            // Nothing is drawn for a game directory, so the set is empty and every briefing
            // picture must be on disk.
            c.map_dir(dir / "data" / d, false, dir, {});
        }
    } else if (named(dir / "map.json")) {
        c.map_dir(dir, true, {}, drawn_pictures(dir));
    } else if (fs::exists(fs::symlink_status(dir / "temp.bd1"))) {  // whatever it is, the check says
        // One map folder of a game: its missions' files must be there as in the whole folder.
        const fs::path game_root = dir.parent_path().parent_path();
        // For game/data/map1 the two parent steps give game, the folder that the pictures and
        // skies are looked up from. The confinement is set before this branch reads its files.
        confine_data_files({game_root.string()});
        Report rows(dir.string());
        for (const rules::Finding& f :
             rules::missing_game_files(game_root.string(), dir.filename().string())) {
            rows.error(f.file, f.what);
        }
        c.all.merge(rows);
        c.map_dir(dir, false, game_root, {});
    } else {
        // A content directory: one folder per map.
        std::vector<fs::path> maps;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_directory() && named(e.path() / "map.json")) maps.push_back(e.path());
        if (maps.empty()) {
            std::fprintf(stderr, "korvane-mapc: %s holds no map (map.json or temp.bd1) and no data/ folder\n",
                         dir_arg.c_str());
            return 2;
        }
        std::sort(maps.begin(), maps.end());
        Report rows(dir.string());
        require_rows(dir, true, rows);
        c.all.merge(rows);
        std::set<std::string> drawn;
        for (const fs::path& m : maps) {
            auto d = drawn_pictures(m);
            drawn.insert(d.begin(), d.end());
        }
        // Hand-made pictures live in content/briefing/.
        if (fs::is_directory(dir / "briefing"))
            for (const auto& e : fs::directory_iterator(dir / "briefing"))
                if (e.path().extension() == ".bmp") drawn.insert(e.path().stem().string());
        for (const fs::path& m : maps) c.map_dir(m, true, {}, drawn);
    }
    print(c.all);
    std::printf("korvane-mapc: checked %d maps, %d missions, %d briefings: %d errors, %d warnings\n",
                c.totals.maps, c.totals.missions, c.totals.briefings, c.all.errors(), c.all.warnings());
    return c.all.ok() ? 0 : 1;
}

int command_preview(const std::string& map_dir, const std::string& stem, const std::string& out) {
    CompiledMap map;
    CompiledMission mission;
    bool have_mission = false;
    Report r;
    if (!load_for_preview(map_dir, stem, map, mission, have_mission, r)) {
        print(r);
        return 1;
    }
    print(r);
    PreviewOptions o;
    // A null mission pointer asks for the map alone.
    const Image img = render_preview(map, have_mission ? &mission : nullptr, o);
    std::string why;
    // Only a .bmp ending, in either letter case, gives BMP; any other name, even one without an
    // extension, gets PNG bytes.
    if (!write_file(out, extension(out) == ".bmp" ? bmp_bytes(img) : png_bytes(img), &why)) {
        std::fprintf(stderr, "korvane-mapc: cannot write %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

int command_build(const std::string& content_arg, const std::string& game_arg) {
    const fs::path content(content_arg), game(game_arg);
    std::vector<fs::path> maps;
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "korvane-mapc: %s is not a directory\n", content_arg.c_str());
        return 2;
    }
    for (const auto& e : fs::directory_iterator(content))
        if (e.is_directory() && named(e.path() / "map.json")) maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    Report all(content.string());
    // Missing files are reported but do not stop the build: the folders that are there are still
    // built, and the findings show in the exit status.
    require_rows(content, true, all);
    int written = 0;
    for (const fs::path& dir : maps) {
        const std::string name = dir.filename().string();
        const fs::path out_dir = game / "data" / name;
        CompiledMap map;
        Report mr((dir / "map.json").string());
        Json src;
        const bool map_ok = read_json(mr.file(), src, mr) && compile_map(src, map, mr);
        if (map_ok) {
            // The findings of check_map go into the report without holding back the write; only a
            // map that failed to read or compile is left out.
            check_map(map, mr);
            std::string why;
            if (!write_game_file((out_dir / "temp.bd1").string(), map_bytes(map), &why))
                mr.error("", "cannot write " + (out_dir / "temp.bd1").string() + ": " + why);
            ++written;
        }
        all.merge(mr);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        // Keeps this folder's missions by stem for the briefing pass below, which draws pictures
        // from them.
        std::map<std::string, CompiledMission> compiled;
        for (const fs::path& f : files) {
            if (f.extension() != ".json" || f.stem() == "map") continue;
            const std::string stem = f.stem().string();
            Report r(f.string());
            Json ms;
            CompiledMission m;
            if (read_json(f.string(), ms, r) && compile_mission(ms, m, r)) {
                // With a failed map the mission is still compiled and written, just not checked
                // against the map.
                if (map_ok) check_mission(map, m, mission_row(name, stem), r);
                std::string why;
                if (!write_game_file((out_dir / (stem + ".pd1")).string(), mission_bytes(m), &why))
                    r.error("", "cannot write " + (out_dir / (stem + ".pd1")).string() + ": " + why);
                ++written;
                // The move comes last because it leaves m without its contents; the check and
                // mission_bytes need them first.
                compiled[stem] = std::move(m);
            }
            all.merge(r);
        }
        // A second pass, since a briefing needs its mission compiled first and the sorted list may
        // put a .txt before the .json it draws from.
        for (const fs::path& f : files) {
            if (f.extension() != ".txt") continue;
            Report r(f.string());
            std::vector<uint8_t> bytes;
            BriefingInfo info;
            if (!read_file(f.string(), bytes)) {
                r.error("", "cannot read the file");
            } else if (check_briefing(bytes, info, r)) {
                std::string why;
                if (!write_game_file((out_dir / f.filename()).string(), bytes, &why))
                    r.error("", "cannot write " + (out_dir / f.filename()).string() + ": " + why);
                ++written;
                for (int k = 0; k < (info.second ? 2 : 1); ++k) {
                    const std::string& pic = info.pictures[k];
                    const fs::path to = game / "data" / "briefing" / (pic + ".bmp");
                    const fs::path hand = content / "briefing" / (pic + ".bmp");
                    std::string stem;
                    bool near = false;
                    const std::string prefix = name + "_";
                    // rfind with position 0 tests whether the name starts with the prefix. In
                    // folder map1, "map1_m2_near" leaves "m2_near", which gives near = true and
                    // stem "m2"; "map1_m2" gives stem "m2" with near false. A name without the
                    // prefix leaves the stem empty and goes on to the hand-made picture.
                    if (pic.rfind(prefix, 0) == 0) {
                        stem = pic.substr(prefix.size());
                        // The length must be above 5 so that something remains as a stem once
                        // "_near" is cut off.
                        if (stem.size() > 5 && stem.substr(stem.size() - 5) == "_near") {
                            near = true;
                            stem = stem.substr(0, stem.size() - 5);
                        }
                    }
                    // The count test guards the compiled[stem] below, which would otherwise add an
                    // empty mission for an unknown stem. A drawn picture is preferred to a
                    // hand-made one of the same name.
                    if (!stem.empty() && compiled.count(stem) && map_ok) {
                        PreviewOptions o;
                        // Rendered at size 512, then passed to fit_square with 256. Labels and
                        // paths are turned off for briefings, while the preview command keeps the
                        // default options.
                        o.size = 512;
                        o.near_objectives = near;
                        o.labels = false;
                        o.paths = false;
                        const Image img = fit_square(render_preview(map, &compiled[stem], o), 256);
                        if (!write_game_file(to.string(), bmp_bytes(img), &why))
                            r.error("", "cannot write " + to.string() + ": " + why);
                        ++written;
                    } else if (fs::is_regular_file(hand)) {
                        std::vector<uint8_t> b;
                        if (!read_file(hand.string(), b, &why))
                            r.error("", "cannot read " + hand.string() + ": " + why);
                        else if (!write_game_file(to.string(), b, &why))
                            r.error("", "cannot write " + to.string() + ": " + why);
                        ++written;
                    } else {
                        r.error("line " + std::to_string(k + 1), "no mission draws the picture " + pic +
                                                                     " and content/briefing/" + pic +
                                                                     ".bmp is not there");
                    }
                }
            }
            all.merge(r);
        }
    }
    print(all);
    std::printf("korvane-mapc: built %zu maps into %s: %d files, %d errors, %d warnings\n", maps.size(),
                (game / "data").string().c_str(), written, all.errors(), all.warnings());
    // Status 1 can come with files already written, because each one is written as soon as it is
    // compiled.
    return all.ok() ? 0 : 1;
}

}  // namespace korvane::mapc
