// Little-endian byte buffers and whole-file reading and writing for the data pack's writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::datagen {

using Bytes = std::vector<uint8_t>;

struct ByteWriter {
    Bytes data;
    void u8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i16(int v) { u16(static_cast<uint32_t>(v) & 0xFFFF); }
    void text(const char* s) {
        while (*s) u8(static_cast<uint8_t>(*s++));
    }
    void append(const Bytes& b) { data.insert(data.end(), b.begin(), b.end()); }
};

// Reads field by field; a read past the end sets `ok` to false and yields zeros.
struct ByteReader {
    const Bytes& data;
    size_t pos = 0;
    bool ok = true;
    explicit ByteReader(const Bytes& d) : data(d) {}
    bool has(size_t n) const { return pos <= data.size() && data.size() - pos >= n; }
    uint32_t u8() {
        if (!has(1)) {
            ok = false;
            return 0;
        }
        return data[pos++];
    }
    uint32_t u16() {
        uint32_t a = u8();
        uint32_t b = u8();
        return a | (b << 8);
    }
    uint32_t u32() {
        uint32_t a = u16();
        uint32_t b = u16();
        return a | (b << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    void skip(size_t n) {
        if (!has(n)) {
            ok = false;
            pos = data.size();
            return;
        }
        pos += n;
    }
};

// Writes the bytes to path, creating the parent folders. Returns false on any failure.
bool write_file(const std::string& path, const Bytes& bytes);
bool read_file(const std::string& path, Bytes& out);

}  // namespace korvane::datagen
