// The one way every program of the game writes a file: only a regular file is replaced, or one
// created where nothing is; a device, a FIFO, a folder or a link to one is refused and left as
// it was. Every failure of a write, a full disk included, is told with the system's reason, so
// that a program can end with an error naming the file instead of saying it succeeded.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Why what stands at `path` may not be written over: nullptr when nothing is there (a new file is
// made, or the writer finds why not) or a regular file is, directly or through links; otherwise
// "a folder, not a file", "not a regular file (a FIFO, a device or a socket)" or "a link to
// nothing".
const char* refusal_to_replace(const char* path);

// A file written from its start, in order. Writes go through a buffer of its own (nothing is
// allocated after open), which flush() empties; close() flushes, forces the bytes onto the disk
// and tells whether every write since open reached it.
class OutputFile {
   public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates `path` or empties the regular file there; false with the reason when it cannot
    // (refusal_to_replace's, or the system's). One already open is refused and stays as it is.
    bool open(const std::string& path, std::string* why);
    bool is_open() const { return fd_ >= 0; }
    // False once any write has failed; the first failure's reason is kept for close().
    bool write(const void* bytes, size_t size);
    bool flush();
    // True when every byte since open is on the disk; otherwise the reason in *why.
    bool close(std::string* why);

   private:
    bool fail(int error);

    int fd_ = -1;
    int error_ = 0;
    size_t used_ = 0;
    char buffer_[8192];
};

// Writes `size` bytes as the whole of `path` through an OutputFile.
bool write_whole_file(const std::string& path, const void* bytes, size_t size, std::string* why);

}  // namespace korvane
