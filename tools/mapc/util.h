// Small helpers shared by the sources' readers and writers.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/mapc/mapc.h"

namespace korvane::mapc {

// A float as the shortest decimal that reads back to the same float, so decompiled sources stay
// readable and compile to the same bits.
inline Json float_json(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 16777216.0f) {
        if (v == 0.0f && std::signbit(v)) return Json(-0.0);
        return Json(static_cast<long long>(v));
    }
    if (!std::isfinite(v)) {
        // JSON has no infinities or NaN: keep the bits.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        char text[32];
        std::snprintf(text, sizeof text, "bits:%08x", bits);
        return Json(std::string(text));
    }
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) return Json(std::strtod(text, nullptr));
    }
    return Json(static_cast<double>(v));
}

// Reads a number (or a "bits:XXXXXXXX" float) into a float; false if it is neither.
inline bool json_float(const Json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.rfind("bits:", 0) == 0 && s.size() == 13) {
            char* end = nullptr;
            const unsigned long bits = std::strtoul(s.c_str() + 5, &end, 16);
            if (*end != '\0') return false;
            const uint32_t b = static_cast<uint32_t>(bits);
            std::memcpy(&out, &b, sizeof out);
            return true;
        }
    }
    return false;
}

inline bool json_int(const Json& j, long long& out) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    return false;
}

inline bool json_vec3(const Json& j, float out[3]) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!json_float(j[static_cast<size_t>(i)], out[i])) return false;
    return true;
}

inline Json vec3_json(float x, float y, float z) {
    return Json::array({float_json(x), float_json(y), float_json(z)});
}

inline std::string in_quotes(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace korvane::mapc
