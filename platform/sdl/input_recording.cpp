/*
 * Sends a run's header and then its step records to one output file, flushing after each; with no
 * file open, these calls do nothing.
 */
#include "platform/sdl/input_recording.h"

#include <cstdint>

#include "platform/runs/run_file.h"

namespace korvane {

InputRecording::~InputRecording() {
    // The result is dropped here, so call close first to learn of a failure.
    close(nullptr);
}

bool InputRecording::open(const std::string& path, std::string* why) {
    if (path.empty()) return true;
    return file_.open(path, why);
}

void InputRecording::begin(const RunHeader& header) {
    if (!file_.is_open()) return;
    if (write_run_header(file_, header)) file_.flush();
}

void InputRecording::write(const InputRecord& record) {
    if (!file_.is_open()) return;
    // Starts uninitialised and is written out whole, so write_input_record must fill every byte.
    uint8_t bytes[INPUT_RECORD_SIZE];
    write_input_record(record, bytes);
    // Straight to the file: a record is there once its step has run.
    if (file_.write(bytes, sizeof bytes)) file_.flush();
}

bool InputRecording::close(std::string* why) {
    if (!file_.is_open()) return true;
    return file_.close(why);
}

}  // namespace korvane
