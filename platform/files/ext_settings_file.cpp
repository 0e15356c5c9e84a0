/*
 * Loads korvane.cfg through the shared whole-file reader and passes its bytes to the settings
 * parser; saving goes through the same PosixSettingsFiles steps that config.dat uses. Defaults are
 * in place before the file is touched, so a failed read still leaves usable settings.
 */
#include "platform/files/ext_settings_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/posix_settings_files.h"
#include "platform/files/read_file.h"

namespace korvane {

namespace {

void warn(std::vector<std::string>* warnings, const char* path, const char* what) {
    if (warnings != nullptr) warnings->push_back(std::string(path) + ": " + what + ": not read");
}

}  // namespace

bool read_ext_settings_file(const char* path, ExtSettingsFile& settings, std::vector<std::string>* warnings) {
    // Ties the reader's limit to the parser's own, and makes sure a longer file arrives cut with
    // `longer` set instead of being refused.
    static_assert(EXT_SETTINGS_FILE.max_bytes == EXT_SETTINGS_MAX_FILE_SIZE &&
                  EXT_SETTINGS_FILE.rule == KindRule::CUT_LONGER);
    set_default_ext_settings(settings);
    settings.lines.clear();
    std::string bytes;
    std::string why;
    bool longer = false;
    // The reader gives its reason only as text, so a missing file is recognised by comparing with
    // the system's message for ENOENT.
    if (!read_whole_file(path, EXT_SETTINGS_FILE, bytes, &why, &longer)) {
        // No korvane.cfg is the usual case, said by nobody.
        if (why != std::strerror(ENOENT)) warn(warnings, path, why.c_str());
        return false;
    }
    ext_settings_from_file_bytes(bytes, longer, path, settings, warnings);
    return true;
}

bool save_ext_settings_file(const char* path, const ExtSettingsFile& settings, char* reason,
                            size_t reason_size) {
    PosixSettingsFiles files;
    return write_ext_settings_file(files, path, settings, reason, reason_size);
}

}  // namespace korvane
