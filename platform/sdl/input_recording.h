// korvane --record: the run's header (its start, seed and settings), then the input each step ran
// on, written as it runs in the form korvane-sim --play reads (game/shell/run_header.h,
// input_record.h). Each record goes straight to the file, so a game that was killed or crashed
// still leaves every step it ran, and the same start plays again headless.
#pragma once

#include <string>

#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "platform/files/write_file.h"

namespace korvane {

class InputRecording {
   public:
    InputRecording() = default;
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;
    ~InputRecording();
    // An empty path records nothing; false with the reason when the file cannot be made (or is
    // not a regular file: a FIFO or a device is never written to).
    bool open(const std::string& path, std::string* why);
    // The header, once the start is known and before the first record.
    void begin(const RunHeader& header);
    // One step's record; after a failed write nothing more is written. Allocates nothing.
    void write(const InputRecord& record);
    // Closes the file; false with the reason when a record could not be written (a full disk)
    // or the file not closed.
    bool close(std::string* why);

   private:
    OutputFile file_;
};

}  // namespace korvane
