// Top-down pictures of a map with a mission: blocks shaded by height, humans by team with their
// facing, paths, weapons, objects and the objective steps; written as PNG (zlib) or BMP.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/mission/point_file.h"
#include "tools/mapc/mapc.h"

namespace korvane::mapc {

namespace {

// Turns a compiled map, and a mission if there is one, into a picture and packs pictures as file
// bytes. render_preview picks the area to show, derives one scale from it, and paints through a
// Canvas in layers, so the order of its blocks decides what covers what. Canvas shapes all end in
// blend, which drops pixels outside the image, while clipping keeps huge coordinates from costing
// time. fit_square shrinks or enlarges a finished picture into a square, and png_bytes and
// bmp_bytes encode the same top-down RGB rows in their own row, colour and byte order.
struct Rgb {
    uint8_t r, g, b;
};

// A 3 x 5 font for labels: digits, capitals and a few signs.
const char* glyph(char c) {
    // Each string holds the 15 cells row by row from the top, so the cell at (col, row) is
    // character row * 3 + col and '1' is ink. For '7', 111 001 010 010 010 gives a bar with a stem
    // under it.
    switch (c) {
        case '0':
            return "111101101101111";
        case '1':
            return "010110010010111";
        case '2':
            return "111001111100111";
        case '3':
            return "111001111001111";
        case '4':
            return "101101111001001";
        case '5':
            return "111100111001111";
        case '6':
            return "111100111101111";
        case '7':
            return "111001010010010";
        case '8':
            return "111101111101111";
        case '9':
            return "111101111001111";
        case 'A':
            return "010101111101101";
        case 'B':
            return "110101110101110";
        case 'C':
            return "011100100100011";
        case 'D':
            return "110101101101110";
        case 'E':
            return "111100110100111";
        case 'F':
            return "111100110100100";
        case 'G':
            return "011100101101011";
        case 'H':
            return "101101111101101";
        case 'I':
            return "111010010010111";
        case 'J':
            return "001001001101010";
        case 'K':
            return "101101110101101";
        case 'L':
            return "100100100100111";
        case 'M':
            return "101111111101101";
        case 'N':
            return "110101101101101";
        case 'O':
            return "010101101101010";
        case 'P':
            return "110101110100100";
        case 'Q':
            return "010101101110011";
        case 'R':
            return "110101110101101";
        case 'S':
            return "011100010001110";
        case 'T':
            return "111010010010010";
        case 'U':
            return "101101101101111";
        case 'V':
            return "101101101101010";
        case 'W':
            return "101101111111101";
        case 'X':
            return "101101010101101";
        case 'Y':
            return "101101010010010";
        case 'Z':
            return "111001010100111";
        case '-':
            return "000000111000000";
        case '+':
            return "000010111010000";
        case '!':
            return "010010010000010";
        // A character without a shape, such as a space, gives null; text() then draws nothing but
        // still moves on by one cell.
        default:
            return nullptr;
    }
}

// Holds a reference to the image, not a copy, so the image must outlive the canvas and shows each
// stroke at once. Coordinates are pixels with y growing downwards.
class Canvas {
   public:
    Canvas(Image& img) : img_(img) {}

    // Mixes c over the pixel with weight a, which must stay within 0 to 1 so the result fits a
    // byte. With a = 0.25, a channel at 200 painted with 100 becomes 200 - 25 = 175.
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        uint8_t* p = &img_.rgb[(static_cast<size_t>(y) * img_.width + x) * 3];
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    }

    // A convex polygon, by scanlines.
    void polygon(const std::vector<std::pair<float, float>>& pts, Rgb c, float a = 1.0f) {
        if (pts.size() < 3) return;
        float ymin = pts[0].second, ymax = ymin;
        for (auto& p : pts) {
            ymin = std::min(ymin, p.second);
            ymax = std::max(ymax, p.second);
        }
        if (!(ymin < static_cast<float>(img_.height) && ymax >= 0))
            return;  // off the canvas, or not a number
        // The limits are clamped as floats before the cast, because converting a float beyond the
        // range of int is undefined.
        const int y0 = std::max(0, static_cast<int>(std::floor(std::max(ymin, 0.0f))));
        const int y1 = std::min(img_.height - 1,
                                static_cast<int>(std::ceil(std::min(ymax, static_cast<float>(img_.height)))));
        for (int y = y0; y <= y1; ++y) {
            // Rows are sampled at the pixel centre, so row 4 is tested at y = 4.5.
            const float sy = static_cast<float>(y) + 0.5f;
            float xl = 1e9f, xr = -1e9f;
            for (size_t i = 0; i < pts.size(); ++i) {
                auto [ax, ay] = pts[i];
                auto [bx, by] = pts[(i + 1) % pts.size()];
                // One end counts when it lies on the scanline and the other does not, so a corner
                // shared by two edges is not missed or doubled. Level edges never pass, which
                // keeps by - ay from being zero in the division.
                if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
                    const float x = ax + (sy - ay) * (bx - ax) / (by - ay);
                    xl = std::min(xl, x);
                    xr = std::max(xr, x);
                }
            }
            // Corners far off the canvas (any finite coordinate may come from a file) fill only the
            // columns that are on it.
            xl = std::max(xl, -1.0f);
            xr = std::min(xr, static_cast<float>(img_.width) + 1.0f);
            // A row that no edge crosses still has xl far above xr and is skipped here.
            if (!(xl <= xr)) continue;
            // Fills the columns whose centres lie between the two crossings: xl = 2.2 and xr = 5.7
            // give columns 2 to 5, with centres 2.5 to 5.5.
            for (int x = static_cast<int>(std::ceil(xl - 0.5f)); x <= static_cast<int>(std::floor(xr - 0.5f));
                 ++x)
                blend(x, y, c, a);
        }
    }

    // Cuts the segment to the canvas (with a border of `pad` pixels): false when nothing of it is
    // on the canvas or it is not made of finite numbers. t0 and t1 are where the cut ends lie
    // along the segment. Drawing never walks the part off the canvas, however long it is.
    bool clip(float& x0, float& y0, float& x1, float& y1, float pad, float* t0_out = nullptr,
              float* t1_out = nullptr) const {
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            return false;
        // Doubles keep the difference of two very large floats from overflowing.
        const double ax = x0, ay = y0, bx = x1, by = y1, pd = pad;
        const double dx = bx - ax, dy = by - ay;
        double t0 = 0, t1 = 1;
        const double lo_x = -pd, hi_x = img_.width + pd, lo_y = -pd, hi_y = img_.height + pd;
        // For each of the four borders, the point at t along the segment is inside when p * t <=
        // q. The order is left, right, top, bottom.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - lo_x, hi_x - ax, ay - lo_y, hi_y - ay};
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this border, so it is either wholly outside it or not
            // limited by it; dividing by p would fail.
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            // A negative p means the segment enters across this border and can only raise t0; a
            // positive one means it leaves and can only lower t1. On a canvas 100 wide with pad 0,
            // x from -50 to 150 gives t0 = 0.25 and t1 = 0.75, which cuts it to 0 and 100.
            const double r = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        if (t0 > t1) return false;
        if (t0_out) *t0_out = static_cast<float>(t0);
        if (t1_out) *t1_out = static_cast<float>(t1);
        // The ends are rewritten only after a real cut, so a segment that is wholly inside keeps
        // its exact coordinates.
        if (t0 > 0 || t1 < 1) {
            x0 = static_cast<float>(ax + dx * t0), y0 = static_cast<float>(ay + dy * t0);
            x1 = static_cast<float>(ax + dx * t1), y1 = static_cast<float>(ay + dy * t1);
        }
        return true;
    }

    // True when a shape of radius r around (cx, cy) may touch the canvas.
    bool near_canvas(float cx, float cy, float r) const {
        // Callers rely on the finite checks too: they cast the centre and radius to int for their
        // loops, which needs ordinary numbers. The 2 pixels of slack make this a coarse test, and
        // blend settles the exact edge.
        return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r) && cx + r >= -2 && cy + r >= -2 &&
               cx - r <= static_cast<float>(img_.width) + 2 && cy - r <= static_cast<float>(img_.height) + 2;
    }

    void line(float x0, float y0, float x1, float y1, Rgb c, float a = 1.0f, int width = 1) {
        // The border grows with the stroke width, so a thick line whose centre runs just off the
        // canvas still shows its inner side. The coordinates are this method's own copies, so
        // cutting them does not touch the caller's.
        if (!clip(x0, y0, x1, y1, static_cast<float>(width) + 2)) return;
        const float dx = x1 - x0, dy = y1 - y0;
        // About one step per pixel along the longer axis, and at least one so that a line of zero
        // length does not divide by zero.
        const int n = std::max(1, static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))));
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const int x = static_cast<int>(std::floor(x0 + dx * t)),
                      y = static_cast<int>(std::floor(y0 + dy * t));
            // Each step stamps a square of width by width pixels: offsets -1 to 1 for width 3, -1
            // to 0 for width 2. Stamps overlap, so a thick line with a below 1 comes out stronger
            // than a single blend.
            for (int ox = 0; ox < width; ++ox)
                for (int oy = 0; oy < width; ++oy) blend(x + ox - width / 2, y + oy - width / 2, c, a);
        }
    }

    void dashed(float x0, float y0, float x1, float y1, Rgb c, float a, float dash) {
        // Written so that a NaN dash is turned away along with zero and negative ones; the period
        // 2 * dash is a divisor below.
        if (!(dash > 0)) return;
        float t0 = 0, t1 = 1;
        // The full length must be taken before clip overwrites the end points, since t0 is a
        // fraction of the uncut line.
        const double full = std::hypot(static_cast<double>(x1) - static_cast<double>(x0),
                                       static_cast<double>(y1) - static_cast<double>(y0));
        if (!clip(x0, y0, x1, y1, 3, &t0, &t1)) return;
        const float len = std::hypot(x1 - x0, y1 - y0);
        if (len <= 0) return;
        // The dashes keep their places along the whole line when it is cut to the canvas.
        const float phase = t0 > 0 ? static_cast<float>(std::fmod(full * static_cast<double>(t0),
                                                                  2.0 * static_cast<double>(dash)))
                                   : 0.0f;
        // A period is one dash and one gap. With dash 3, a full length of 100 and t0 = 0.25, the
        // cut starts 25 pixels in, so phase is 25 mod 6 = 1 and the first dash covers only 0 to 2
        // of the visible part.
        const int count = static_cast<int>(std::ceil((len + phase) / (2 * dash)));
        for (int k = 0; k < count; ++k) {
            const float s = std::max(0.0f, static_cast<float>(k) * 2 * dash - phase);
            const float e = std::min(len, static_cast<float>(k) * 2 * dash - phase + dash);
            // When the cut falls inside a gap, the first dash ends before the visible part begins
            // and has nothing to draw.
            if (e <= s) continue;
            line(x0 + (x1 - x0) * s / len, y0 + (y1 - y0) * s / len, x0 + (x1 - x0) * e / len,
                 y0 + (y1 - y0) * e / len, c, a);
        }
    }

    void disc(float cx, float cy, float r, Rgb c, float a = 1.0f) {
        // Must come before the loops, whose bounds are cast to int. It also skips shapes that
        // cannot reach the canvas.
        if (!near_canvas(cx, cy, r)) return;
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // The distance is measured from the pixel's centre, so the disc is tested evenly
                // on all sides.
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (d <= r) blend(x, y, c, a);
            }
    }

    void ring(float cx, float cy, float r, Rgb c, float a = 1.0f, float width = 1.0f) {
        if (!near_canvas(cx, cy, r + width)) return;
        for (int y = static_cast<int>(cy - r - width - 1); y <= static_cast<int>(cy + r + width + 1); ++y)
            for (int x = static_cast<int>(cx - r - width - 1); x <= static_cast<int>(cx + r + width + 1);
                 ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // The band is centred on r: radius 10 with width 2 covers distances 9 to 11.
                if (std::fabs(d - r) <= width * 0.5f) blend(x, y, c, a);
            }
    }

    void text(int x, int y, const std::string& s, Rgb c, int scale = 1) {
        for (char ch : s) {
            // Lower-case letters are drawn with the capital shapes; the cast to unsigned char is
            // needed because toupper is undefined for negative values.
            const char* g = glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
            if (g != nullptr) {
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (g[row * 3 + col] == '1')
                            for (int a = 0; a < scale; ++a)
                                for (int b = 0; b < scale; ++b)
                                    blend(x + col * scale + a, y + row * scale + b, c, 1.0f);
            }
            // Three columns of ink and one of space, so at scale 2 each character takes 8 pixels.
            x += 4 * scale;
        }
    }

    // Text with a dark outline, readable on any floor.
    void label(float fx, float fy, const std::string& s, Rgb c, int scale = 1) {
        // Tests the start and the end of the text as points, and one near the canvas is enough.
        // This also stops non-finite positions before the casts to int.
        if (!near_canvas(fx, fy, 0) && !near_canvas(fx + 4.0f * scale * static_cast<float>(s.size()), fy, 0))
            return;
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        // The outline is the text itself in black at the eight neighbouring offsets. The coloured
        // copy has to come last, or the outline would cover it.
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy)
                if (ox != 0 || oy != 0) text(x + ox, y + oy, s, {0, 0, 0}, scale);
        text(x, y, s, c, scale);
    }

   private:
    Image& img_;
};

// Floor colours per texture slot, lightened with height.
constexpr Rgb SLOT_TINTS[10] = {{150, 140, 120}, {120, 130, 150}, {140, 120, 110}, {110, 140, 120},
                                {150, 130, 150}, {130, 150, 150}, {150, 150, 110}, {120, 120, 120},
                                {140, 110, 130}, {110, 120, 140}};
// The last entry, white, also serves humans for whom render_preview finds no team point.
constexpr Rgb TEAM_COLOURS[6] = {{60, 140, 255}, {235, 50, 40},  {60, 200, 60},
                                 {240, 200, 40}, {200, 80, 220}, {240, 240, 240}};

Rgb team_colour(int team) {
    // Going through unsigned keeps the index in range even for a negative team. Team numbers
    // beyond the table wrap round, so team 7 gets the colour of team 1.
    return TEAM_COLOURS[static_cast<unsigned>(team) % 6];
}

// Convex hull by the monotone chain method: sort by x then y, build the lower side left to right,
// then the upper side back. Canvas::polygon needs this because it fills between the outermost
// crossings of a row.
std::vector<std::pair<float, float>> hull(std::vector<std::pair<float, float>> p) {
    std::sort(p.begin(), p.end());
    // Seen from above, the eight corners of an upright box fall on four places, so the repeats go
    // first.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    // One or two points have no area and are returned as they are; polygon ignores them, but the
    // caller's outline still draws them.
    if (p.size() < 3) return p;
    auto cross = [](std::pair<float, float> o, std::pair<float, float> a, std::pair<float, float> b) {
        // Positive for a left turn from o through a to b. The loops drop the middle point at zero
        // or below, which removes points on a straight side as well as dents.
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<float, float>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // t keeps the return pass from removing points of the finished lower side.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The return pass ends on the starting point again, so the last entry is dropped. The square
    // (0,0), (0,2), (2,0), (2,2) stores five entries and returns four.
    h.resize(k - 1);
    return h;
}

}  // namespace

// Needs cm.map to be set. A null mission is allowed and gives the blocks alone.
Image render_preview(const CompiledMap& cm, const CompiledMission* mission, const PreviewOptions& o) {
    const MapState& map = *cm.map;
    // Extent of the blocks in use (map units).
    float xmin = 1e9f, xmax = -1e9f, zmin = 1e9f, zmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (int i = 0; i < cm.block_count; ++i) {
        const Block& b = map.blocks[i];
        if (b.in_use == 0) continue;
        for (int k = 0; k < 8; ++k) {
            // A corner with any non-finite coordinate is left out whole, so one bad value cannot
            // stretch the frame.
            if (!std::isfinite(b.corner_x[k]) || !std::isfinite(b.corner_y[k]) ||
                !std::isfinite(b.corner_z[k]))
                continue;
            xmin = std::min(xmin, b.corner_x[k]);
            xmax = std::max(xmax, b.corner_x[k]);
            zmin = std::min(zmin, b.corner_z[k]);
            zmax = std::max(zmax, b.corner_z[k]);
            ymin = std::min(ymin, b.corner_y[k]);
            ymax = std::max(ymax, b.corner_y[k]);
        }
    }
    // With no usable corner the minimum is still above the maximum; a fixed area of 200 by 200
    // units keeps the scale finite.
    if (xmin > xmax) xmin = -100, xmax = 100, zmin = -100, zmax = 100, ymin = 0, ymax = 1;
    // Frame the objectives instead, with room around them.
    if (o.near_objectives && mission != nullptr) {
        float nx0 = 1e9f, nx1 = -1e9f, nz0 = 1e9f, nz1 = -1e9f;
        for (const Point& p : mission->points) {
            // Marks are points of type 12 to 15 and the human with id 0, the one that gets the
            // player's ring further down.
            const bool mark = (p.point_type >= 12 && p.point_type <= 15) ||
                              (p.point_type == POINT_HUMAN && p.point_id == 0);
            if (!mark) continue;
            nx0 = std::min(nx0, p.pos.x);
            nx1 = std::max(nx1, p.pos.x);
            nz0 = std::min(nz0, p.pos.z);
            nz1 = std::max(nz1, p.pos.z);
        }
        // If nothing was marked, the frame stays on the whole map.
        if (nx0 <= nx1) {
            const float pad = 60;
            // The padded frame is cut to the map's extent. Marks from x = 100 to 300 on a map from
            // 0 to 1000 give 40 to 360. The height range is left alone, so shading stays the same
            // as in the full view.
            xmin = std::max(xmin, nx0 - pad), xmax = std::min(xmax, nx1 + pad);
            zmin = std::max(zmin, nz0 - pad), zmax = std::min(zmax, nz1 + pad);
        }
    }
    const float margin = 8;
    const float w = xmax - xmin, h = zmax - zmin;
    // The longer side decides the scale, so both axes share it and nothing is distorted. For size
    // 800 and an area of 1568 by 784 units, it is 784 / 1568 = 0.5, and the image becomes 800 by
    // 408.
    const float scale = (static_cast<float>(o.size) - 2 * margin) / std::max(w, h);
    const int width = std::max(16, static_cast<int>(std::ceil(w * scale + 2 * margin)));
    const int height = std::max(16, static_cast<int>(std::ceil(h * scale + 2 * margin)));
    Image img(width, height);
    Canvas cv(img);
    auto px = [&](float x) { return margin + (x - xmin) * scale; };
    // z is turned over because image rows grow downwards: zmax lands on the top margin and larger
    // z is higher in the picture.
    auto pz = [&](float z) { return margin + (zmax - z) * scale; };
    // A faint grid every 10 world units on the black ground.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) cv.blend(x, y, {18, 20, 24}, 1.0f);
    // A map too wide for a line every 100 units on its pixels has no grid.
    if ((xmax - xmin) / 100 <= static_cast<float>(width) &&
        (zmax - zmin) / 100 <= static_cast<float>(height)) {
        // Counted, not stepped: far from the origin a step of 100 may not change a float.
        const float gx0 = std::ceil(xmin / 100) * 100, gz0 = std::ceil(zmin / 100) * 100;
        // Lines sit on multiples of 100 units, not on the frame's edge. For x from -250 to 130 the
        // first is -200 and k runs 0 to 3, giving -200, -100, 0 and 100.
        for (int k = 0; k <= static_cast<int>((xmax - gx0) / 100); ++k) {
            const float gx = gx0 + 100 * static_cast<float>(k);
            cv.line(px(gx), 0, px(gx), static_cast<float>(height), {40, 44, 52});
        }
        for (int k = 0; k <= static_cast<int>((zmax - gz0) / 100); ++k) {
            const float gz = gz0 + 100 * static_cast<float>(k);
            cv.line(0, pz(gz), static_cast<float>(width), pz(gz), {40, 44, 52});
        }
    }

    // Blocks from the lowest top to the highest, so what is above covers what is below.
    std::vector<int> order;
    for (int i = 0; i < cm.block_count; ++i)
        if (map.blocks[i].in_use != 0) order.push_back(i);
    auto top_of = [&](int i) {
        float t = -1e9f;
        for (int k = 0; k < 8; ++k) t = std::max(t, map.blocks[i].corner_y[k]);
        return t;
    };
    // The stable sort leaves blocks with equal tops in map order, so the later one is painted over
    // the earlier one.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return top_of(a) < top_of(b); });
    for (int i : order) {
        const Block& b = map.blocks[i];
        std::vector<std::pair<float, float>> pts;
        for (int k = 0; k < 8; ++k) pts.push_back({px(b.corner_x[k]), pz(b.corner_z[k])});
        const auto poly = hull(pts);
        // Place of the block's top within the map's height range. The floor of 1 on the divisor
        // keeps a completely flat map from dividing by zero.
        const float t = (top_of(i) - ymin) / std::max(1.0f, ymax - ymin);
        // The tint follows the texture slot of face 0; a slot outside the table falls back to
        // entry 7, plain grey.
        const int slot = b.face_texture[0] >= 0 && b.face_texture[0] < 10 ? b.face_texture[0] : 7;
        const Rgb tint = SLOT_TINTS[slot];
        // Brightness runs from 0.35 at the lowest level to 1.1 at the highest, so a tint of 150
        // ranges from 52 to about 165.
        const float light = 0.35f + 0.75f * t;
        const Rgb c{static_cast<uint8_t>(std::min(255.0f, tint.r * light)),
                    static_cast<uint8_t>(std::min(255.0f, tint.g * light)),
                    static_cast<uint8_t>(std::min(255.0f, tint.b * light))};
        // Ceilings and roofs (blocks that start above head height) are drawn faintly, so the
        // rooms under them stay visible.
        float bottom = 1e9f;
        for (int k = 0; k < 8; ++k) bottom = std::min(bottom, b.corner_y[k]);
        const bool overhead = bottom >= 25.0f;
        cv.polygon(poly, c, overhead ? 0.18f : 1.0f);
        for (size_t k = 0; k < poly.size(); ++k) {
            auto [ax, ay] = poly[k];
            auto [bx, by] = poly[(k + 1) % poly.size()];
            // The index wraps to close the outline. A block with no thickness seen from above has
            // no fill, and this line is all that shows it.
            cv.line(ax, ay, bx, by, overhead ? Rgb{200, 200, 200} : Rgb{0, 0, 0}, overhead ? 0.25f : 0.45f);
        }
    }
    if (mission == nullptr) return img;

    const std::vector<Point>& pts = mission->points;
    // Points refer to each other by id, not by index. This returns the index of the first point
    // with that id, or -1, so callers must test before indexing.
    auto find_id = [&](int value) -> int {
        for (size_t j = 0; j < pts.size(); ++j)
            if (static_cast<int>(pts[j].point_id) == value) return static_cast<int>(j);
        return -1;
    };
    // A world unit is 10 map units. At scale 0.5 that is 5 pixels, and dot would be 2.25, so the
    // minimum of 2.5 applies and markers stay visible on large maps.
    const float unit = scale * 10;  // pixels per world unit
    const float dot = std::max(2.5f, unit * 0.45f);
    // Paths: a line from each point to its next, a dot at every point, a square at guard posts.
    if (o.paths) {
        for (const Point& p : pts) {
            if (p.point_type != POINT_PATH) continue;
            const int j = find_id(p.param2);
            // param2 holds the id of the next point. In the follow and guard modes no onward line
            // is drawn from it.
            if (j >= 0 && p.param1 != PATH_FOLLOW && p.param1 != PATH_GUARD)
                cv.line(px(p.pos.x), pz(p.pos.z), px(pts[static_cast<size_t>(j)].pos.x),
                        pz(pts[static_cast<size_t>(j)].pos.z), {250, 230, 120}, 0.8f);
            if (p.param1 == PATH_GUARD) {
                const float s = dot * 0.6f;
                cv.polygon({{px(p.pos.x) - s, pz(p.pos.z) - s},
                            {px(p.pos.x) + s, pz(p.pos.z) - s},
                            {px(p.pos.x) + s, pz(p.pos.z) + s},
                            {px(p.pos.x) - s, pz(p.pos.z) + s}},
                           {250, 230, 120}, 0.7f);
            } else {
                cv.disc(px(p.pos.x), pz(p.pos.z), dot * 0.35f, {250, 230, 120});
            }
        }
        for (const Point& hu : pts) {
            if (hu.point_type != POINT_HUMAN) continue;
            // A human's param2 is the id of its path point. If that point is in follow mode, its
            // own param2 is looked up in turn, and the green dashes run straight to whoever or
            // whatever has that id.
            const int j = find_id(hu.param2);
            if (j < 0) continue;
            const Point& p = pts[static_cast<size_t>(j)];
            if (p.point_type == POINT_PATH && p.param1 == PATH_FOLLOW) {
                const int l = find_id(p.param2);
                if (l >= 0)
                    cv.dashed(px(hu.pos.x), pz(hu.pos.z), px(pts[static_cast<size_t>(l)].pos.x),
                              pz(pts[static_cast<size_t>(l)].pos.z), {160, 255, 160}, 0.9f, 4);
            } else if (p.point_type == POINT_PATH) {
                cv.dashed(px(hu.pos.x), pz(hu.pos.z), px(p.pos.x), pz(p.pos.z), {250, 230, 120}, 0.6f, 3);
            }
        }
    }
    // Weapons: orange bars along their facing; objects: cyan diamonds.
    for (const Point& p : pts) {
        const float x = px(p.pos.x), y = pz(p.pos.z);
        if (p.point_type == POINT_GROUND_WEAPON) {
            // Angle 0 points up the picture, towards larger z, and a quarter turn points right,
            // towards larger x. The minus on the cosine matches the flipped z axis. The bar
            // reaches one dot length to both sides.
            const float dx = std::sin(p.angle) * dot, dy = -std::cos(p.angle) * dot;
            cv.line(x - dx, y - dy, x + dx, y + dy, {255, 150, 30}, 1.0f, 3);
        } else if (p.point_type == POINT_SMALL_OBJECT) {
            const float s = dot * 0.8f;
            cv.polygon({{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}}, {80, 230, 240});
        }
    }
    // Humans: a disc in the team's colour, a line along the facing, a white ring for the player.
    for (const Point& hu : pts) {
        if (hu.point_type != POINT_HUMAN) continue;
        const int j = find_id(hu.param1);
        // The team is not stored on the human: param1 leads to another point, whose param2 holds
        // it. Without such a point, index 5 picks white.
        const int team = j >= 0 ? static_cast<uint8_t>(pts[static_cast<size_t>(j)].param2) : 5;
        const float x = px(hu.pos.x), y = pz(hu.pos.z);
        // A black disc one pixel larger goes first and leaves a dark rim round the coloured one.
        cv.disc(x, y, dot + 1, {0, 0, 0});
        cv.disc(x, y, dot, team_colour(team));
        cv.line(x, y, x + std::sin(hu.angle) * dot * 2.2f, y - std::cos(hu.angle) * dot * 2.2f,
                {255, 255, 255}, 1.0f, 2);
        if (hu.point_id == 0) cv.ring(x, y, dot + 3, {255, 255, 255}, 1.0f, 2);
    }
    // Objective steps: green circles where someone must arrive, red rings round targets, and a
    // label with the chain letter and step number.
    if (o.objectives) {
        // Ids of the points that start the three chains, in step with the letters below.
        const uint8_t starts[3] = {156, 146, 136};
        const char* letters[3] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            int c = find_id(starts[k]);
            // Searching from the end makes the last point with the start id win, whereas find_id,
            // used for the later links, takes the first.
            for (int i = static_cast<int>(pts.size()) - 1; i >= 0; --i)
                if (pts[static_cast<size_t>(i)].point_id == starts[k]) {
                    c = i;
                    break;
                }
            int step = 1;
            // Links come from the mission's data and may form a loop; a chain stops at the first
            // point it has already visited.
            std::vector<bool> seen(pts.size(), false);
            while (c >= 0 && !seen[static_cast<size_t>(c)]) {
                seen[static_cast<size_t>(c)] = true;
                const Point& s = pts[static_cast<size_t>(c)];
                // A link to a point that is not a step, outside types 10 to 15, ends the chain.
                if (s.point_type < 10 || s.point_type > 15) break;
                const std::string tag = std::string(letters[k]) + std::to_string(step);
                const int t = find_id(s.param1);
                const Point* target = t >= 0 ? &pts[static_cast<size_t>(t)] : nullptr;
                if (s.point_type == POINT_STEP_ARRIVAL) {
                    cv.ring(px(s.pos.x), pz(s.pos.z), 2.5f * unit, {90, 255, 90}, 0.9f, 2);
                    cv.label(std::floor(px(s.pos.x)) + 4, std::floor(pz(s.pos.z)) - 4, tag, {90, 255, 90}, 2);
                } else if (target != nullptr && s.point_type != 10 && s.point_type != 11) {
                    // Red for a target that must be dead, cyan for a release, magenta for the
                    // remaining kinds. A step whose target id is not found draws nothing but still
                    // uses up its number.
                    const Rgb col = s.point_type == POINT_STEP_TARGET_DEAD ? Rgb{255, 60, 60}
                                    : s.point_type == POINT_STEP_RELEASE   ? Rgb{120, 255, 255}
                                                                           : Rgb{255, 120, 255};
                    cv.ring(px(target->pos.x), pz(target->pos.z), dot + 6, col, 1.0f, 2);
                    if (s.point_type == POINT_STEP_TARGET_DEAD) {
                        const float r = dot + 9;
                        cv.line(px(target->pos.x) - r, pz(target->pos.z) - r, px(target->pos.x) + r,
                                pz(target->pos.z) + r, col, 1.0f, 2);
                        cv.line(px(target->pos.x) - r, pz(target->pos.z) + r, px(target->pos.x) + r,
                                pz(target->pos.z) - r, col, 1.0f, 2);
                    }
                    cv.label(std::floor(px(target->pos.x) + dot + 8), std::floor(pz(target->pos.z)) - 12, tag,
                             col, 2);
                }
                // Types 10 and 11 close a chain, so their param2 is not followed.
                if (s.point_type == 10 || s.point_type == 11) break;
                ++step;
                // param2 links to the next step, so the first chain is labelled A1, A2 and so on
                // in the order it is walked.
                c = find_id(s.param2);
            }
        }
    }
    if (o.labels) cv.label(6, height - 12, "N", {200, 200, 200}, 1);
    return img;
}

// Keeps the proportions and centres the result; the bars beside it stay as Image creates them. An
// 800 by 408 picture in a square of 200 has s = 0.25, is drawn 200 by 102, and starts at row 49.
// The source needs a side above zero, as the longer one is a divisor.
Image fit_square(const Image& img, int n) {
    Image out(n, n);
    const float s = static_cast<float>(n) / static_cast<float>(std::max(img.width, img.height));
    // A very thin picture still gets one pixel across.
    const int w = std::max(1, static_cast<int>(img.width * s)),
              h = std::max(1, static_cast<int>(img.height * s));
    const int ox = (n - w) / 2, oy = (n - h) / 2;
    // Box filter: every output pixel averages the source pixels it covers.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At s = 0.25, output column 3 averages source columns 12 to 15. When enlarging, the
            // range could be empty, so sx0 + 1 guarantees one source column.
            const int sx0 = static_cast<int>(x / s), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / s));
            const int sy0 = static_cast<int>(y / s), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) / s));
            unsigned sum[3] = {0, 0, 0}, count = 0;
            // The size checks matter because rounding in the divisions can push a range past the
            // last row or column.
            for (int yy = sy0; yy < sy1 && yy < img.height; ++yy)
                for (int xx = sx0; xx < sx1 && xx < img.width; ++xx) {
                    const uint8_t* p = &img.rgb[(static_cast<size_t>(yy) * img.width + xx) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            uint8_t* q = &out.rgb[(static_cast<size_t>(y + oy) * n + (x + ox)) * 3];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
        }
    return out;
}

namespace {

// PNG stores its numbers with the high byte first; BMP, served by the two helpers below, with the
// low byte first.
void put_u32_be(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}
void put_u32_le(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 0; s < 32; s += 8) v.push_back(static_cast<uint8_t>(x >> s));
}
void put_u16_le(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

// type must have at least four characters, and exactly four are copied.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32_be(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32_be(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> png_bytes(const Image& img) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_u32_be(ihdr, static_cast<uint32_t>(img.width));
    put_u32_be(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
    chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    // Each row is one byte longer than its pixels, for the filter byte in front.
    raw.reserve(static_cast<size_t>(img.height) * (img.width * 3 + 1));
    for (int y = 0; y < img.height; ++y) {
        // Filter type 0: the row's bytes follow unchanged.
        raw.push_back(0);
        const uint8_t* row = &img.rgb[static_cast<size_t>(y) * img.width * 3];
        raw.insert(raw.end(), row, row + img.width * 3);
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
    // the length really used, and the resize cuts off the rest before it goes into the chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> bmp_bytes(const Image& img) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const uint32_t row = static_cast<uint32_t>((img.width * 3 + 3) & ~3);
    const uint32_t data = row * static_cast<uint32_t>(img.height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file header of 14 bytes and the info header of 40 make 54, which is also the offset of
    // the pixels written two fields on.
    put_u32_le(out, 54 + data);
    put_u32_le(out, 0);
    put_u32_le(out, 54);
    put_u32_le(out, 40);
    // A positive height tells readers that the rows run from the bottom up, which the loop below
    // must match.
    put_u32_le(out, static_cast<uint32_t>(img.width));
    put_u32_le(out, static_cast<uint32_t>(img.height));
    // One plane, 24 bits a pixel, and then 0 for no compression.
    put_u16_le(out, 1);
    put_u16_le(out, 24);
    put_u32_le(out, 0);
    put_u32_le(out, data);
    put_u32_le(out, 2835);
    put_u32_le(out, 2835);
    put_u32_le(out, 0);
    put_u32_le(out, 0);
    for (int y = img.height - 1; y >= 0; --y) {
        const uint8_t* p = &img.rgb[static_cast<size_t>(y) * img.width * 3];
        for (int x = 0; x < img.width; ++x) {
            // BMP wants blue, green, red, so the channels are written in reverse.
            out.push_back(p[x * 3 + 2]);
            out.push_back(p[x * 3 + 1]);
            out.push_back(p[x * 3 + 0]);
        }
        // Zero bytes fill the row up to the padded length; a width that is a multiple of 4 needs
        // none.
        for (uint32_t pad = static_cast<uint32_t>(img.width) * 3; pad < row; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace korvane::mapc
