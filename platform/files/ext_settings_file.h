// Reading and writing korvane.cfg on a POSIX system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/ext_settings.h"

namespace korvane {

// Reads the file into `settings` (the defaults first). False when there is no such file or it is
// not a regular file that can be read: the defaults stay, and for anything but a missing file a
// warning says why. Never blocks: a FIFO or a device in its place is refused, not opened for reading.
bool read_ext_settings_file(const char* path, ExtSettingsFile& settings, std::vector<std::string>* warnings);

// Writes it the way config.dat is written: a temporary file, synced, renamed over the old one.
bool save_ext_settings_file(const char* path, const ExtSettingsFile& settings, char* reason,
                            size_t reason_size);

}  // namespace korvane
