#include "game/render/hud_marks.h"

#include "game/human/human_tables.h"
#include "game/math/vec3.h"
#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/screens.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// The mark runs round an ellipse inside the 640 x 480 layout, so that it is scaled and placed with
// the rest of the HUD; below the crosshair the ellipse is flatter, to stay over the HUD's boxes.
constexpr float MARK_RX = 262;
constexpr float MARK_RY = 182;
constexpr float MARK_RY_BELOW = 108;
// The arrowhead, in layout pixels from its point on the ellipse: a dart whose notched back makes
// its direction plain at any angle.
constexpr float MARK_TIP = 24;        // outward to the tip
constexpr float MARK_BACK = 10;       // inward to the back corners
constexpr float MARK_NOTCH = 8;       // the back's notch, toward the tip
constexpr float MARK_HALF_BASE = 12;  // half the distance between the back corners
constexpr float MARK_RIM = 1.3f;      // the dark rim's dart, larger by this, keeps it readable on red
constexpr int MARK_ALPHA = 230;

// Inside the health word's box, between the glyphs' ink and the box's lower edge.
constexpr float BAR_X1 = 136, BAR_X2 = 290;
constexpr float BAR_Y1 = 457, BAR_Y2 = 462;

struct Point2 {
    float x, y;
};

// Fills the triangle with one-pixel rows of the layout: the draw list has rectangles and lines
// but no triangles, and rows keep their size on any screen as the HUD's rectangles do.
void fill_triangle(DrawList& list, Point2 a, Point2 b, Point2 c, int red, int green, int blue, int alpha) {
    const Point2 p[3] = {a, b, c};
    float top = a.y, bottom = a.y;
    for (const Point2& q : p) {
        top = q.y < top ? q.y : top;
        bottom = q.y > bottom ? q.y : bottom;
    }
    for (float y = static_cast<float>(static_cast<int>(top)); y < bottom; y += 1.0f) {
        const float yc = y + 0.5f;
        float left = 0, right = 0;
        bool any = false;
        for (int e = 0; e < 3; ++e) {
            const Point2 u = p[e], v = p[(e + 1) % 3];
            if ((u.y <= yc) == (v.y <= yc)) continue;  // the row does not cross this edge
            const float x = u.x + (yc - u.y) * (v.x - u.x) / (v.y - u.y);
            left = !any || x < left ? x : left;
            right = !any || x > right ? x : right;
            any = true;
        }
        if (any && right > left) fill_rect(list, left, y, right, y + 1.0f, red, green, blue, alpha);
    }
}

}  // namespace

int hit_mark_alpha(int age) {
    if (age < 0 || age >= HIT_MARK_FRAMES) return 0;
    return MARK_ALPHA * (HIT_MARK_FRAMES - age) / HIT_MARK_FRAMES;
}

void draw_hit_mark(const Game& g, DrawList& list) {
    const int alpha = hit_mark_alpha(g.hit_mark.age);
    if (alpha == 0) return;
    // Where the hit came from as seen from the camera: ahead is up, the right is right, behind
    // is down, in first and third person alike.
    const float a = static_cast<float>(g.hit_mark.bearing) * DEG_TO_RAD - g.cam_yaw;
    const float s = float_sin(a), c = float_cos(a);
    const Point2 on{320.0f + MARK_RX * s, 240.0f - (c > 0 ? MARK_RY : MARK_RY_BELOW) * c};
    // Outward (toward the source) and across, in layout pixels.
    auto at = [&](float out, float across, float scale) {
        return Point2{on.x + (s * out + c * across) * scale, on.y + (-c * out + s * across) * scale};
    };
    const float scales[2] = {MARK_RIM, 1.0f};
    for (int layer = 0; layer < 2; ++layer) {
        const float k = scales[layer];
        const Point2 tip = at(MARK_TIP, 0, k);
        const Point2 notch = at(-MARK_BACK + MARK_NOTCH, 0, k);
        const Point2 left = at(-MARK_BACK, -MARK_HALF_BASE, k);
        const Point2 right = at(-MARK_BACK, MARK_HALF_BASE, k);
        const int r = layer == 0 ? 0 : 255, gr = layer == 0 ? 0 : 48, b = layer == 0 ? 0 : 32;
        const int al = layer == 0 ? alpha / 2 : alpha;
        fill_triangle(list, tip, left, notch, r, gr, b, al);
        fill_triangle(list, tip, notch, right, r, gr, b, al);
    }
}

void draw_health_bar(DrawList& list, const Human& h) {
    const int most =
        h.type < HUMAN_TYPE_COUNT && human_types[h.type].max_hp > 0 ? human_types[h.type].max_hp : 100;
    const int hp = h.hp < 0 ? 0 : h.hp > most ? most : h.hp;
    const uint32_t colour = health_colour(h.hp, 255);
    fill_rect(list, BAR_X1 - 1, BAR_Y1 - 1, BAR_X2 + 1, BAR_Y2 + 1, 0, 0, 0, 150);
    if (hp > 0) {
        const float x = BAR_X1 + (BAR_X2 - BAR_X1) * static_cast<float>(hp) / static_cast<float>(most);
        fill_rect(list, BAR_X1, BAR_Y1, x, BAR_Y2, static_cast<int>((colour >> 16) & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF), 255);
    }
}

}  // namespace korvane
