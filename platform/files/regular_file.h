// Opening a file that a data folder holds, the careful way: only a regular file opens, and
// opening never waits. A FIFO in a file's place would otherwise hold the program before its first
// frame until something writes to it, and a device such as /dev/zero reads without end.
#pragma once

#include <cstdio>

namespace korvane {

// fopen(path, "rb") for a regular file; nullptr for anything else, with the reason in *why when
// why is given: the system's message, "a folder, not a file" or "not a regular file (a FIFO, a
// device or a socket)". Matches FileOpener (common/settings_file.h).
std::FILE* open_regular_file(const char* path, const char** why);

}  // namespace korvane
