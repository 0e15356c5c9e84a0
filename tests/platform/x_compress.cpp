/*
 * Builds a compressed .x file in memory. compress_x keeps the 16-byte header apart from its format
 * tag and cuts the rest into pieces, which deflate_block packs one by one, each primed with up to
 * 32,768 plain bytes before it. The input needs at least 16 bytes and split must be above zero, or
 * the loop never advances.
 */
#include "x_compress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "bytes.h"

namespace korvane::test {

std::vector<uint8_t> deflate_block(const uint8_t* data, size_t size, const uint8_t* dict, size_t dict_size) {
    z_stream zs{};
    // Negative window bits select raw deflate, without zlib's header and checksum.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    if (dict_size) deflateSetDictionary(&zs, dict, static_cast<uInt>(dict_size));
    std::vector<uint8_t> out(deflateBound(&zs, size) + 16);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<uint8_t> compress_x(const std::vector<uint8_t>& plain, size_t split,
                                std::vector<uint8_t>* second) {
    Bytes f;
    std::string header(plain.begin(), plain.begin() + 16);
    header.replace(8, 4, header.substr(8, 4) == "txt " ? "tzip" : "bzip");
    // The unpacked size counts the 16 header bytes too.
    f.text(header).u32(static_cast<uint32_t>(plain.size()));
    const uint8_t* body = plain.data() + 16;
    const size_t body_size = plain.size() - 16;
    size_t pos = 0;
    while (pos < body_size) {
        const size_t n = std::min(split, body_size - pos);
        const size_t dict = std::min<size_t>(pos, 32768);
        std::vector<uint8_t> block = deflate_block(body + pos, n, body + pos - dict, dict);
        if (pos > 0 && second && second->empty()) *second = block;
        // The stored block size includes the two "CK" bytes, hence the + 2.
        f.u16(static_cast<uint32_t>(n)).u16(static_cast<uint32_t>(block.size() + 2)).text("CK").raw(block);
        pos += n;
    }
    return f.b;
}

}  // namespace korvane::test
