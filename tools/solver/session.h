// A mission running headless exactly as korvane-sim runs it: the same set-up, the same frame
// and the same input path, so a run found here replays there frame for frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "game/shell/run_header.h"

namespace korvane {

// The null platform opening data files as every program opens them (platform/files/read_file.h):
// a FIFO or a device in a data file's place is refused, never waited on.
class SessionPlatform : public NullPlatform {
   public:
    std::FILE* open_data_file(const char* path, const FileKind& kind, const char** why) override;
};

class Session {
   public:
    Session();
    // Reads config.dat from `dir` when it is there, as korvane-sim does, then starts `mission`
    // as chosen from the menu with the random source seeded by `seed`. False with a reason when
    // a data file does not open. A run's header, when given, sets the settings it was played with.
    bool start(const std::string& dir, int mission, uint32_t seed, std::string& error,
               const RunHeader* header = nullptr);
    // One frame with this input.
    void step(const InputRecord& input);

    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    // Puts a saved world back; the platform and the draw list stay this session's.
    void restore(const Game& saved);

   private:
    std::unique_ptr<Game> game_;
    SessionPlatform platform_;
};

}  // namespace korvane
