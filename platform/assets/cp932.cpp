/*
 * Converts CP932 text to UTF-8 with a single iconv call into a buffer sized for the worst case,
 * and turns iconv's error codes into one-line reasons. The output string is cleared first and
 * filled only on success, so a failure leaves it empty.
 */
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/assets/text.h"

namespace korvane {

DecodeResult cp932_to_utf8(const uint8_t* data, size_t size, std::string& out) {
    out.clear();
    if (size == 0) return DecodeResult::success();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return DecodeResult::failure("CP932: iconv has no CP932 converter");
    // One CP932 byte gives at most three UTF-8 bytes (half-width katakana), two give at most three.
    std::vector<char> buffer(size * 3 + 4);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
    size_t in_left = size;
    char* to = buffer.data();
    size_t to_left = buffer.size();
    const size_t rc = iconv(cd, &in, &in_left, &to, &to_left);
    // Saved at once, because iconv_close may overwrite errno.
    const int err = errno;
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) {
        // iconv lowers in_left as it consumes input, so this is the offset where it stopped: 10
        // bytes with 4 left gives 6.
        const size_t at = size - in_left;
        if (err == EINVAL) return DecodeResult::failure("CP932: text ends inside a two-byte character");
        if (err == EILSEQ)
            return DecodeResult::failure("CP932: invalid byte sequence at byte " + std::to_string(at));
        return DecodeResult::failure("CP932: conversion failed at byte " + std::to_string(at));
    }
    out.assign(buffer.data(), static_cast<size_t>(to - buffer.data()));
    return DecodeResult::success();
}

}  // namespace korvane
