// config.dat: the defaults, reading it into a Settings copy, and writing it so that a crash or a
// full disk never leaves a truncated file behind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/settings.h"

namespace korvane {

constexpr uint8_t DEFAULT_SENSITIVITY = 25;
constexpr uint8_t DEFAULT_BRIGHTNESS = 3;
constexpr const char* DEFAULT_PLAYER_NAME = "korvaneplayer";
constexpr int SETTINGS_NAME_LENGTH = SETTINGS_NAME_SIZE - 1;  // characters the name may hold

// Ranges of the values as the settings tool offers them (the game takes whatever is stored).
constexpr uint8_t SENSITIVITY_MIN = 10;
constexpr uint8_t SENSITIVITY_MAX = 50;
constexpr uint8_t BRIGHTNESS_MAX = 8;

// Default key index of each action slot.
extern const std::array<uint8_t, ACTION_COUNT> default_keys;

// The tool's defaults. The name is printed into its field, so the bytes after its terminating
// zero keep whatever they held.
void set_default_settings(Settings& settings);

// The 45 file bytes of a Settings copy, field by field in file order.
void settings_to_bytes(const Settings& settings, uint8_t out[SETTINGS_FILE_SIZE]);
// Stores the first `count` file bytes (at most 45) into their fields; the fields past them keep
// their contents, as a short file leaves them.
void settings_from_bytes(Settings& settings, const uint8_t* bytes, size_t count);

// Reads up to 45 bytes of an open file into the copy; returns how many were read.
size_t read_settings_stream(std::FILE* file, Settings& settings);
// True when a stream gave nothing but a read error (a folder opened as a file): such a file
// counts as one that could not be opened.
bool settings_stream_unreadable(std::FILE* file, size_t count);
// How a file is opened for reading: fopen(path, "rb") by default; the programs pass one that
// opens only a regular file and never waits (platform/files/read_file.h). nullptr when it
// cannot, with the reason in *why when why is given.
using FileOpener = std::FILE* (*)(const char* path, const char** why);
std::FILE* open_file_for_reading(const char* path, const char** why);

// Opens, reads up to 45 bytes, closes. False (copy untouched) when the file cannot be opened.
bool read_settings_file(const char* path, Settings& settings, FileOpener open = open_file_for_reading);
// The settings tool's reading: the file when it opens (true), else the defaults (false).
bool read_settings_or_defaults(const char* path, Settings& settings, FileOpener open = open_file_for_reading);

// Name of a key index as the tool shows it; "NONE" for an index that names no key.
const char* key_name_or_none(uint8_t index);

enum class CreateResult { CREATED, EXISTS, FAILED };

// The few file operations the writer needs. The settings tool provides them with POSIX calls;
// tests with a recording fake that can fail at any step.
class SettingsFiles {
   public:
    virtual ~SettingsFiles() = default;
    // A number that differs between processes writing at the same time (the process id).
    virtual unsigned unique_tag() = 0;
    // Creates `path` for writing; EXISTS when something of that name is already there.
    virtual CreateResult create_new(const char* path) = 0;
    // Writes all of `bytes` to the file just created.
    virtual bool write_all(const uint8_t* bytes, size_t size) = 0;
    // Forces the file's bytes onto the disk and closes it.
    virtual bool sync_and_close() = 0;
    // Closes the file if it is still open and removes `path`.
    virtual void discard(const char* path) = 0;
    // Renames `from` over `to` in one step.
    virtual bool replace(const char* from, const char* to) = 0;
    // Makes the rename itself durable; failures here do not matter to the result.
    virtual void sync_folder(const char* folder) = 0;
    // Why the last failed operation failed.
    virtual const char* error_text() = 0;
    // Why what stands at `path` may not be replaced (a device, a FIFO, a folder or a link to
    // one); nullptr when nothing or a regular file is there.
    virtual const char* refusal_to_replace(const char* path) {
        (void)path;
        return nullptr;
    }
    // When `path` is a link to a regular file: true, with the file it leads to (every link
    // followed) in out.
    virtual bool link_target(const char* path, char* out, size_t out_size) {
        (void)path;
        (void)out;
        (void)out_size;
        return false;
    }
    // Removes what saves of `path` that were killed left behind: temporary files of the writer's
    // own pattern (path + "." + tag + "-" + n + ".tmp") whose writing process is gone.
    virtual void remove_stale_temporaries(const char* path) { (void)path; }
};

// Writes `bytes` to a temporary file beside `path`, syncs it and renames it over `path`; what
// may not be replaced is refused before anything is written. On any failure nothing is left behind (the old
// file, if any, is untouched), `reason` says what went wrong and the result is false.
bool write_file_atomically(SettingsFiles& files, const char* path, const uint8_t* bytes, size_t size,
                           char* reason, size_t reason_size);

// Writes the 45 bytes to a temporary file beside `path`, syncs it and renames it over `path`.
// On any failure nothing is left behind (the old file, if any, is untouched), `reason` says
// what went wrong and the result is false.
bool write_settings_file(SettingsFiles& files, const char* path, const Settings& settings, char* reason,
                         size_t reason_size);

}  // namespace korvane
