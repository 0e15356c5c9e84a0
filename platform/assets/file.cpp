#include <cerrno>
#include <cstring>

#include "platform/assets/decode.h"
#include "platform/files/read_file.h"

namespace korvane {

DecodeResult read_file_bytes(const char* path, const FileKind& kind, std::vector<uint8_t>& out) {
    std::string why;
    if (!read_whole_file(path, kind, out, &why)) return DecodeResult::failure("cannot open: " + why);
    return DecodeResult::success();
}

bool nothing_there(const DecodeResult& r) {
    // A folder is what a slot with no name opens ("./data/map1/" + ""): as good as nothing there.
    return !r.ok && (r.reason == std::string("cannot open: ") + std::strerror(ENOENT) ||
                     r.reason == "cannot open: a folder, not a file");
}

}  // namespace korvane
