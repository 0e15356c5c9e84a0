// Every kind of file a program of the game reads, and the most bytes a file of that kind may
// hold. A file of a kind is opened only when it is a regular file no larger than its limit
// (platform/files/read_file.h), so that nothing reads a device, a FIFO or a huge sparse file to
// its end. The limits sit far above what the game's own files hold and far below what would
// cost a player's machine: each says what it leaves room for.
#pragma once

#include <cstdint>

namespace korvane {

enum class KindRule { WHOLE, CUT_LONGER, IN_DATA_FOLDER };

struct FileKind {
    const char* name;    // what the refusal calls it: "recorded run"
    uint64_t max_bytes;  // a larger file is refused, or (CUT_LONGER) only its start is read
    // IN_DATA_FOLDER: a data file of the game, read only when it lies in a game folder's data/
    // once every link is followed (platform/files/data_folders.h).
    KindRule rule = KindRule::WHOLE;
};

constexpr uint64_t KIB = 1024;
constexpr uint64_t MIB = 1024 * KIB;

// config.dat is 45 bytes; anything over a few KB is not one.
constexpr FileKind SETTINGS_FILE{"settings file", 64 * KIB};
// korvane.cfg: its first 64 KB are read and the rest ignored with a warning (a few dozen
// settings take about 4 KB).
constexpr FileKind EXT_SETTINGS_FILE{"settings file", 64 * KIB, KindRule::CUT_LONGER};
// $XDG_CONFIG_HOME/user-dirs.dirs is a few lines.
constexpr FileKind USER_DIRS_FILE{"folder list", 64 * KIB};
// A map's blocks (temp.bd1): 120 blocks take 28 KB.
constexpr FileKind BLOCK_FILE{"block file", 1 * MIB, KindRule::IN_DATA_FOLDER};
// A mission's points (*.pd1): 120 points take 1.2 KB.
constexpr FileKind POINT_FILE{"point file", 1 * MIB, KindRule::IN_DATA_FOLDER};
// A briefing: two picture names, a sky and at most 1 KB of text.
constexpr FileKind BRIEFING_FILE{"briefing", 64 * KIB, KindRule::IN_DATA_FOLDER};
// A BMP or DDS picture: an uncompressed 4096 x 4096 picture at 32 bits with its mipmaps.
constexpr FileKind PICTURE_FILE{"picture", 96 * MIB, KindRule::IN_DATA_FOLDER};
// A .x mesh: the game's largest is 54 KB of text; 16 MB is a few hundred thousand triangles.
constexpr FileKind MESH_FILE{"mesh", 16 * MIB, KindRule::IN_DATA_FOLDER};
// A WAV sound: six minutes of 44.1 kHz 16-bit stereo.
constexpr FileKind SOUND_FILE{"sound", 64 * MIB, KindRule::IN_DATA_FOLDER};
// A recorded run: 260 bytes a step, so 64 MB is over two hours of play at 30 ms a step.
constexpr FileKind RECORDED_RUN_FILE{"recorded run", 64 * MIB};
// runs/runs.tsv: a line a mission.
constexpr FileKind RUN_TABLE_FILE{"table of runs", 1 * MIB};
// A map's or a mission's JSON source for korvane-mapc: the largest is 8 KB.
constexpr FileKind MAP_SOURCE_FILE{"map source", 16 * MIB};

// The largest of the game's data files, for asking only whether one is there to be read.
constexpr uint64_t MAX_DATA_FILE_BYTES = PICTURE_FILE.max_bytes;

// The kind of a data file by its name's ending as the game names them (.bd1, .pd1, .txt, .bmp,
// .dds, .x, .wav, .json, any case); a name of no known kind is a picture, the largest kind.
const FileKind& kind_of_data_file(const char* name);

}  // namespace korvane
