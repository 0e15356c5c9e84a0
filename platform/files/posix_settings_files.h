// The settings writer's file operations on a POSIX system.
#pragma once

#include "common/settings_file.h"

namespace korvane {

// Implements SettingsFiles with one temporary open at a time. Paths are not remembered between
// calls, so discard and replace must be given the temporary's path again.
class PosixSettingsFiles : public SettingsFiles {
   public:
    ~PosixSettingsFiles() override;
    unsigned unique_tag() override;
    CreateResult create_new(const char* path) override;
    bool write_all(const uint8_t* bytes, size_t size) override;
    bool sync_and_close() override;
    void discard(const char* path) override;
    bool replace(const char* from, const char* to) override;
    void sync_folder(const char* folder) override;
    const char* error_text() override;
    void remove_stale_temporaries(const char* path) override;
    const char* refusal_to_replace(const char* path) override;
    bool link_target(const char* path, char* out, size_t out_size) override;

   private:
    // -1 while no temporary is open; write_all and sync_and_close need a successful create_new
    // first.
    int fd_ = -1;
    // The errno of the latest failed step; success does not clear it.
    int error_ = 0;
};

// Writes config.dat at `path` through PosixSettingsFiles.
bool save_settings_file(const char* path, const Settings& settings, char* reason, size_t reason_size);

}  // namespace korvane
