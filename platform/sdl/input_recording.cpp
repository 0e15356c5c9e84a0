#include "platform/sdl/input_recording.h"

#include <cstdint>

#include "platform/runs/run_file.h"

namespace korvane {

InputRecording::~InputRecording() {
    close();
}

bool InputRecording::open(const std::string& path) {
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    // No buffer: a record is on the file once its step has run, and stdio never allocates one
    // in a frame.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void InputRecording::begin(const RunHeader& header) {
    if (file_ == nullptr || failed_) return;
    failed_ = !write_run_header(file_, header);
}

void InputRecording::write(const InputRecord& record) {
    if (file_ == nullptr || failed_) return;
    uint8_t bytes[INPUT_RECORD_SIZE];
    write_input_record(record, bytes);
    failed_ = std::fwrite(bytes, 1, sizeof bytes, file_) != sizeof bytes;
}

bool InputRecording::close() {
    if (file_ == nullptr) return !failed_;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

}  // namespace korvane
