#include "platform/assets/decode.h"
#include "platform/files/read_file.h"

namespace korvane {

DecodeResult read_file_bytes(const char* path, const FileKind& kind, std::vector<uint8_t>& out) {
    std::string why;
    if (!read_whole_file(path, kind, out, &why)) return DecodeResult::failure("cannot open: " + why);
    return DecodeResult::success();
}

}  // namespace korvane
