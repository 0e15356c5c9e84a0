// korvane-assets: checks data files with the game's own loaders, so a modder can validate a
// data folder before playing it. One line per file; exit status 0 only when every file decoded.
#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/map/blocks.h"
#include "game/map/map_state.h"
#include "game/mission/briefing.h"
#include "game/mission/game_files.h"
#include "game/mission/mission_state.h"
#include "game/mission/point_file.h"
#include "game/render/resource_tables.h"
#include "platform/assets/image.h"
#include "platform/assets/mesh.h"
#include "platform/assets/sound.h"
#include "platform/assets/text.h"
#include "platform/files/data_folders.h"
#include "tools/rules/data_rules.h"

namespace {

using namespace korvane;
namespace fs = std::filesystem;

const char* const USAGE =
    "usage: korvane-assets check FILE|DIR...\n"
    "\n"
    "Decodes each file with the game's own loaders and prints one line per file: \"PATH: ok\"\n"
    "with a short summary, or \"PATH: failed: REASON\". Folders are searched through; files of\n"
    "other kinds in them are passed over. The exit status is 0 only when every file decoded.\n"
    "\n"
    "Kinds, by extension (upper or lower case):\n"
    "  .bmp .dds   pictures (textures, skies, briefing pictures)\n"
    "  .x          meshes (text, binary or compressed)\n"
    "  .wav        sounds (8 or 16-bit PCM, mono or stereo)\n"
    "  .bd1        block maps\n"
    "  .pd1        point files\n"
    "  .txt        briefings (two picture names, the sky digit, CP932 text)\n"
    "\n"
    "options:\n"
    "  -h, --help  show this text\n";

struct Outcome {
    bool ok = false;
    std::string text;  // the summary, or the reason it failed
};

// The summary is built by the caller before the result is looked at, and is dropped when the
// decode failed. Whatever goes into it must therefore be harmless to compute on an object that was
// never filled.
Outcome from(const DecodeResult& r, std::string summary) {
    return r ? Outcome{true, std::move(summary)} : Outcome{false, r.reason};
}

std::string lower_extension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The same extensions as the branches of check_file. One added only there would be passed over in
// folders, and one added only here would be reported as a failure.
bool known_extension(const std::string& ext) {
    for (const char* e : {".bmp", ".dds", ".x", ".wav", ".bd1", ".pd1", ".txt"}) {
        if (ext == e) return true;
    }
    return false;
}

Outcome check_picture(const std::vector<uint8_t>& bytes) {
    Image image;
    const DecodeResult r = decode_image(bytes.data(), bytes.size(), image);
    return from(r,
                std::to_string(image.width()) + " x " + std::to_string(image.height()) + ", " + image.format);
}

Outcome check_mesh(const std::vector<uint8_t>& bytes) {
    Mesh mesh;
    const DecodeResult r = decode_x_mesh(bytes.data(), bytes.size(), mesh);
    return from(r, mesh.format + ", " + std::to_string(mesh.mesh_count) +
                       (mesh.mesh_count == 1 ? " mesh, " : " meshes, ") +
                       std::to_string(mesh.subsets.size()) +
                       (mesh.subsets.size() == 1 ? " subset, " : " subsets, ") +
                       std::to_string(mesh.triangle_count()) + " triangles, " +
                       std::to_string(mesh.vertex_count()) + " vertices");
}

Outcome check_sound(const std::vector<uint8_t>& bytes) {
    Sound sound;
    const DecodeResult r = decode_wav(bytes.data(), bytes.size(), sound);
    char seconds[32] = "";
    // The length is worked out only after a successful decode, so that the sample rate divided by
    // is one the decoder accepted. 22050 frames at 44100 a second print as "0.50 s".
    if (r)
        std::snprintf(seconds, sizeof seconds, "%.2f s",
                      static_cast<double>(sound.frame_count()) / sound.sample_rate);
    return from(r, sound.format + ", " + std::to_string(sound.frame_count()) + " frames, " + seconds);
}

// The game trusts its block files; the check says where a file is short or its count is wrong.
Outcome check_blocks(const std::vector<uint8_t>& bytes) {
    // Must come before the record count below: the sizes are unsigned, so subtracting the header
    // from a shorter file would wrap round to a huge number of records.
    if (bytes.size() < static_cast<size_t>(BLOCK_FILE_HEADER_SIZE)) {
        return {false,
                "block file: shorter than its " + std::to_string(BLOCK_FILE_HEADER_SIZE) + "-byte header"};
    }
    // The count is a signed 16-bit number, low byte first: 0x78 0x00 reads as 120, while 0xFF 0xFF
    // reads as -1 and is refused.
    const int count = static_cast<int16_t>(static_cast<uint16_t>(bytes[310] | (bytes[311] << 8)));
    if (count < 0) return {false, "block file: negative block count " + std::to_string(count)};
    // A count above the maximum is no failure by itself: the file needs only the records that are
    // used, and the summary mentions the larger count.
    const int used = std::min(count, MAX_BLOCKS);
    // The division drops a partial record, so a file cut off in the middle of its last needed
    // record is found short.
    const size_t records = (bytes.size() - BLOCK_FILE_HEADER_SIZE) / BLOCK_RECORD_SIZE;
    if (records < static_cast<size_t>(used)) {
        return {false, "block file: holds " + std::to_string(records) + " of its " + std::to_string(count) +
                           " block records"};
    }
    auto map = std::make_unique<MapState>();
    read_block_bytes(*map, bytes.data(), bytes.size());
    int textures = 0;
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        // The length is bounded by the field's size, since a name that fills its field has no
        // terminator to stop at.
        const std::string name(map->block_texture_names[i],
                               strnlen(map->block_texture_names[i], BLOCK_TEXTURE_NAME_SIZE));
        // Adds one for a slot that has a name; empty slots are neither counted nor looked up.
        textures += !name.empty();
        // The game opens it beside the block file, in a map folder of data/.
        const char* why = nullptr;
        // Only the yes or no and the reason in `why` matter here, so the lookup gets a buffer of
        // size 0 and the path is not kept.
        char unused[1];
        if (!name.empty() && !resolve_data_file("", ("./data/map/" + name).c_str(), unused, 0, &why)) {
            return {false, "block file: texture " + std::to_string(i) + " \"" + name + "\" " + why};
        }
    }
    std::string summary = std::to_string(used) + (used == 1 ? " block, " : " blocks, ") +
                          std::to_string(textures) + (textures == 1 ? " texture named" : " textures named");
    if (count > MAX_BLOCKS) summary += " (count " + std::to_string(count) + ": the game reads the first 120)";
    return {true, summary};
}

// Follows the same order as check_blocks: header, sign of the count, whole records present, and
// only then the game's reader. What it adds is a look at the numbers inside each point.
Outcome check_points(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < static_cast<size_t>(POINT_FILE_HEADER_SIZE))
        return {false, "point file: shorter than its count"};
    const int count = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    if (count < 0) return {false, "point file: negative point count " + std::to_string(count)};
    const int used = std::min(count, MAX_POINTS);
    const size_t records = (bytes.size() - POINT_FILE_HEADER_SIZE) / POINT_RECORD_SIZE;
    if (records < static_cast<size_t>(used)) {
        return {false, "point file: holds " + std::to_string(records) + " of its " + std::to_string(count) +
                           " point records"};
    }
    auto mission = std::make_unique<MissionState>();
    read_point_bytes(*mission, bytes.data(), bytes.size());
    // The loop goes by the count the reader left in the mission, so the points judged are the ones
    // it loaded. The first fault ends the check, and its message carries the point's index from 0.
    for (int i = 0; i < mission->point_count; ++i) {
        if (const std::string fault = rules::point_number_fault(mission->points[i]); !fault.empty()) {
            return {false, "point file: point " + std::to_string(i) + ": " + fault};
        }
    }
    std::string summary =
        std::to_string(mission->point_count) + (mission->point_count == 1 ? " point" : " points");
    if (count > MAX_POINTS) summary += " (count " + std::to_string(count) + ": the game reads the first 120)";
    return {true, summary};
}

// The reader gives no result of its own, so the briefing is judged by what it left in the
// structure: the first picture's name, the sky digit, the text, and last whether the pictures can
// be found.
Outcome check_briefing(const std::vector<uint8_t>& bytes) {
    auto briefing = std::make_unique<BriefingFile>();
    read_briefing_bytes(bytes.data(), bytes.size(), *briefing);
    if (briefing->picture[0][0] == '\0') return {false, "briefing: no first picture name"};
    if (briefing->sky_number < 0 || briefing->sky_number > 9) {
        return {false, "briefing: the byte after the picture names is not a sky digit 0-9"};
    }
    const size_t length = std::strlen(briefing->text);
    // A text that fills the buffer up to its terminator counts as cut. That alone is no failure
    // here: the flag goes to the text rules and, if they find no fault, into the summary.
    const bool cut = length == static_cast<size_t>(BRIEFING_TEXT_SIZE - 1);
    if (const std::string fault = rules::briefing_text_fault(briefing->text, length, cut); !fault.empty()) {
        return {false, "briefing: " + fault};
    }
    // The second picture is looked up only when the briefing has one. The names are stored without
    // folder or extension, so a name "abc" is sought as ./data/briefing/abc.bmp.
    for (int k = 0; k < (briefing->second_picture ? 2 : 1); ++k) {
        const char* why = nullptr;
        char unused[1];
        const std::string relative = std::string("./data/briefing/") + briefing->picture[k] + ".bmp";
        if (!resolve_data_file("", relative.c_str(), unused, 0, &why)) {
            return {false, std::string("briefing: the picture \"") + briefing->picture[k] + "\" " + why};
        }
    }
    std::string summary = std::string("pictures \"") + briefing->picture[0] + "\"";
    summary += briefing->second_picture ? std::string(" and \"") + briefing->picture[1] + "\""
                                        : std::string(" only");
    summary +=
        ", sky " + std::to_string(briefing->sky_number) + ", " + std::to_string(length) + " bytes of text";
    if (cut) summary += " (cut to fit)";
    return {true, summary};
}

// Reads the whole file first, so a read failure is reported ahead of an unknown extension. A file
// named on the command line can reach the last return; one found in a folder has already passed
// known_extension.
Outcome check_file(const fs::path& path) {
    std::vector<uint8_t> bytes;
    if (DecodeResult r = read_file_bytes(path.c_str(), kind_of_data_file(path.c_str()), bytes); !r)
        return {false, r.reason};
    const std::string ext = lower_extension(path);
    if (ext == ".bmp" || ext == ".dds") return check_picture(bytes);
    if (ext == ".x") return check_mesh(bytes);
    if (ext == ".wav") return check_sound(bytes);
    if (ext == ".bd1") return check_blocks(bytes);
    if (ext == ".pd1") return check_points(bytes);
    if (ext == ".txt") return check_briefing(bytes);
    return {false, "not a kind of file the game reads (extension \"" + path.extension().string() + "\")"};
}

// Counts result lines, not distinct files: a missing table file, an unreadable folder or a mesh
// over the budget each add a failure of their own.
struct Totals {
    int ok = 0;
    int failed = 0;
};

void report(const fs::path& path, Totals& totals) {
    const Outcome o = check_file(path);
    if (o.ok) {
        std::printf("%s: ok (%s)\n", path.c_str(), o.text.c_str());
        ++totals.ok;
    } else {
        std::printf("%s: failed: %s\n", path.c_str(), o.text.c_str());
        ++totals.failed;
    }
}

// The game folder a file or folder lies in: the folder above the nearest data/ holding it, or ""
// for one in no game folder.
std::string game_folder_of(const fs::path& path) {
    std::error_code ec;
    // Made absolute so that a relative argument such as "map/a.bd1", given from inside data/,
    // still shows the data part. The normalising works on the text alone: it removes "." and ".."
    // without following links.
    fs::path p = fs::absolute(path, ec).lexically_normal();
    if (ec) return "";
    // A folder that has a data/ of its own is the answer at once, even when it lies below another
    // data/.
    if (fs::is_directory(p / "data", ec)) return p.string();
    // Climbs one name at a time until only the root is left: /g/data/map/a.bd1 passes a.bd1 and
    // map, meets data and gives /g.
    for (; p.has_relative_path(); p = p.parent_path()) {
        if (p.filename() == "data") return p.parent_path().string();
    }
    return "";
}

// The meshes a game folder's tables name, loaded in the game's order and held, as the game holds
// them, to what they may draw together: the first that would take them past it is refused.
void check_mesh_pack(const fs::path& game, Totals& totals) {
    // Triangles of the meshes accepted so far. The total depends on the order of the table, so the
    // loop must go through the ids upwards.
    size_t held = 0;
    for (int id = 0; id < MESH_COUNT; ++id) {
        const fs::path file = (game / mesh_files[id]).lexically_normal();
        std::vector<uint8_t> bytes;
        Mesh mesh;
        if (!read_file_bytes(file.c_str(), MESH_FILE, bytes) ||
            !decode_x_mesh(bytes.data(), bytes.size(), mesh))
            continue;  // missing or broken: said with the file
        if (const DecodeResult r = fit_pack_mesh_budget(held, mesh); !r) {
            std::printf("%s: failed: %s\n", file.c_str(), r.reason.c_str());
            ++totals.failed;
            // A refused mesh adds nothing to `held`, so the ones after it are judged against the
            // same total.
            continue;
        }
        held += mesh.triangle_count();
    }
}

// Takes one argument from the command line to its result lines. The confinement comes first
// because the checks that follow open and resolve data files, and it is set for each argument
// since two may lie in different game folders. A file is then reported alone; a folder goes
// through the missing table files, the search, the sorted reports and, if it holds data/, the mesh
// budget.
void check_argument(const char* arg, Totals& totals) {
    const fs::path path(arg);
    // As the game reads them: a data file that a link leads out of data/ fails.
    confine_data_files({game_folder_of(path)});
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        // A missing path can show up as an error code or as a status without an error, and both
        // get the same wording. Other errors, such as a refused permission, keep the system's own
        // message.
        const bool missing = !ec || ec == std::errc::no_such_file_or_directory;
        std::printf("%s: failed: %s\n", arg, missing ? "no such file or folder" : ec.message().c_str());
        ++totals.failed;
        return;
    }
    if (!fs::is_directory(status)) {
        // A FIFO or device is refused by its type before anything tries to read it, as reading one
        // could block.
        if (!fs::is_regular_file(status)) {
            std::printf("%s: failed: not a regular file\n", arg);
            ++totals.failed;
            return;
        }
        report(path, totals);
        return;
    }
    // A game folder, or one map folder of one: the files its tables name must be there too.
    std::vector<rules::Finding> missing;
    if (fs::is_directory(path / "data", ec)) {
        missing = rules::missing_game_files(path.string());
    } else if (const fs::path map = path.filename().empty() ? path.parent_path() : path;
               fs::exists(fs::symlink_status(map / "temp.bd1", ec)) &&
               map.parent_path().filename() == "data") {
        // For /g/data/m1 this asks about folder m1 of the game folder /g. A trailing slash leaves
        // the last name empty, which is why the condition above steps to the parent path first.
        missing =
            rules::missing_game_files(map.parent_path().parent_path().string(), map.filename().string());
    }
    for (const rules::Finding& f : missing) {
        std::printf("%s: failed: %s\n", f.file.c_str(), f.what.c_str());
        ++totals.failed;
    }
    std::vector<fs::path> files;
    // `ec` is tested before the iterator is used, so a failure to open the folder or to move on
    // ends the loop and is reported below it. Subfolders without read permission are passed over
    // without an error, and links to folders are not entered.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!known_extension(lower_extension(it->path()))) continue;
        // Kept apart from `ec`, which steers the loop: trouble with one entry, such as a broken
        // link, becomes one failed line and the search goes on.
        std::error_code file_ec;
        if (it->is_regular_file(file_ec)) {
            files.push_back(it->path());
        } else {
            // A data file's name on something that is no file the game could read.
            const fs::file_status s = fs::status(it->path(), file_ec);
            std::printf("%s: failed: %s\n", it->path().c_str(),
                        file_ec               ? file_ec.message().c_str()
                        : fs::is_directory(s) ? "a folder, not a file"
                                              : "not a regular file");
            ++totals.failed;
        }
    }
    // A search that broke off counts as one failure, but the files gathered before it are still
    // checked.
    if (ec) {
        std::printf("%s: failed: cannot read the folder: %s\n", arg, ec.message().c_str());
        ++totals.failed;
    }
    // Folder iteration has no fixed order; sorting makes two runs over the same files print their
    // reports in the same order.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) report(f, totals);
    // Comes after the single reports, because check_mesh_pack says nothing about a mesh it cannot
    // read or decode.
    if (fs::is_directory(path / "data", ec)) check_mesh_pack(path, totals);
}

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    // '+': the options come before the command, whose files follow it.
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "+h", LONG_OPTIONS, nullptr)) != -1) {
        // Anything but -h or --help ends here, including the '?' that getopt_long returns for an
        // unknown option. Its own message is switched off by opterr, so the usage text is the
        // whole answer.
        if (c != 'h') {
            std::fputs(USAGE, stderr);
            return 2;
        }
        std::fputs(USAGE, stdout);
        return 0;
    }
    // What is left must be the command and at least one path: "check" alone leaves 1 and gets the
    // usage text. Status 2 keeps a wrong call apart from a failed check, which gives 1.
    if (argc - optind < 2 || std::string(argv[optind]) != "check") {
        std::fputs(USAGE, stderr);
        return 2;
    }
    Totals totals;
    for (int i = optind + 1; i < argc; ++i) {
        // A folder that cannot be listed, a link that loops: a failed line naming it, never an
        // abort.
        try {
            check_argument(argv[i], totals);
        } catch (const std::filesystem::filesystem_error& e) {
            std::printf("%s: failed: %s\n", e.path1().c_str(), e.code().message().c_str());
            // The loop goes on with the next argument, and results counted before the exception
            // stay in the totals.
            ++totals.failed;
        }
    }
    // Goes to stderr so that stdout holds nothing but the result lines, ready to be piped or
    // compared.
    std::fprintf(stderr, "%d checked: %d ok, %d failed\n", totals.ok + totals.failed, totals.ok,
                 totals.failed);
    return totals.failed == 0 ? 0 : 1;
}
