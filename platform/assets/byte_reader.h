// Bounds-checked little-endian reading of a byte buffer, field by field. Every read reports
// whether the bytes were there; nothing is ever read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvane {

// Walks a borrowed byte buffer with a cursor; the buffer must outlive the reader and is never
// copied. The cursor stays at or below the size, which keeps the unsigned subtraction in
// remaining() from wrapping, so each read tests its length against remaining() before it touches
// memory. A read that fails leaves its output as it was, and apart from f64 also leaves the cursor
// in place.
class ByteReader {
   public:
    // A null buffer counts as empty whatever size is passed, so reads fail instead of
    // dereferencing it.
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t* here() const { return data_ + pos_; }
    bool at_end() const { return pos_ >= size_; }

    // The position just past the last byte is accepted, since it is where a complete read ends.
    bool seek(size_t pos) {
        if (pos > size_) return false;
        pos_ = pos;
        return true;
    }
    bool skip(size_t count) {
        if (count > remaining()) return false;
        pos_ += count;
        return true;
    }
    bool u8(uint8_t& v) {
        if (remaining() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t& v) {
        if (remaining() < 2) return false;
        v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (remaining() < 4) return false;
        v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
            (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u = 0;
        if (!u32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool i16(int16_t& v) {
        uint16_t u = 0;
        if (!u16(u)) return false;
        v = static_cast<int16_t>(u);
        return true;
    }
    bool f32(float& v) {
        uint32_t u = 0;
        if (!u32(u)) return false;
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    // With 4 to 7 bytes left the low word is read before the high word fails, so the cursor has
    // moved by 4 although v is unchanged.
    bool f64(double& v) {
        uint32_t lo = 0, hi = 0;
        if (!u32(lo) || !u32(hi)) return false;
        const uint64_t u = (static_cast<uint64_t>(hi) << 32) | lo;
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    bool bytes(void* out, size_t count) {
        if (count > remaining()) return false;
        if (count) std::memcpy(out, data_ + pos_, count);
        pos_ += count;
        return true;
    }

   private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Little-endian values at a known offset of a buffer the caller has already measured.
inline uint16_t load_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before the shift; as a plain int, 0x80 shifted by 24 would land
// in the sign bit.
inline uint32_t load_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace korvane
