// The one way every program of the game opens a file to read it: only a regular file opens, no
// larger than the limit of its kind (common/file_kinds.h), and opening never waits. A FIFO in a
// file's place would otherwise hold a program until something writes to it, a device such as
// /dev/zero reads without end, and a sparse file of 100 GB reads for minutes into memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_kinds.h"

namespace korvane {

// fopen(path, "rb") of a regular file within its kind's size (any size when the kind reads the
// start of a longer file); nullptr for anything else, with the reason in *why when why is given:
// the system's message, "a folder, not a file", "not a regular file (a FIFO, a device or a
// socket)", "larger than the N KB a KIND may be" or, for a data file of the game, that it lies
// outside the game's data folders (platform/files/data_folders.h). The reason lives until the
// thread's next call.
std::FILE* open_for_reading(const char* path, const FileKind& kind, const char** why);

// Reads the whole file into out, opened as open_for_reading opens it; never more than the
// kind's limit even when the file grows as it is read. When the kind reads the start of a
// longer file, *cut (when given) says whether it was longer. False, out empty and the reason in
// *why when it cannot be opened, is too large or a read fails.
bool read_whole_file(const char* path, const FileKind& kind, std::vector<uint8_t>& out, std::string* why,
                     bool* cut = nullptr);
bool read_whole_file(const char* path, const FileKind& kind, std::string& out, std::string* why,
                     bool* cut = nullptr);

// The FileOpener of common/settings_file.h: config.dat opened as open_for_reading opens it.
std::FILE* open_settings_for_reading(const char* path, const char** why);

}  // namespace korvane
