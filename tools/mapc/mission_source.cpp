// Mission sources: humans, paths, weapons, objects and objective chains, named symbolically and
// numbered by the compiler.
//
// Sections, each opening with a "// ---- " line (grep for it):
//   Named points      a point before numbering, the element kinds and the objective steps
//   Parser            one source element into its points (humans, paths, routes, weapons,
//                     objects, chains, steps, raw points)
//   Compiling         compile_mission: numbering, names resolved, the point file's records
//   Point file bytes  mission_bytes and load_mission_bytes
//   Decompiling       decompile_mission: points back into named elements
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "game/human/human_tables.h"
#include "game/mission/point_file.h"
#include "tools/mapc/mapc.h"
#include "tools/mapc/util.h"

namespace korvane::mapc {

namespace {

// ---- Named points ------------------------------------------------------------------------------

// A point parameter before numbering: a raw byte, a reference to a named point, or a reference
// to the point itself.
struct Ref {
    // A default-made Ref is SELF, so a parameter that an element leaves unset ends up as the
    // point's own id, or as -1 when that id is above 127 (see self_value).
    enum Kind { RAW, NAME, SELF } kind = SELF;
    int raw = 0;
    std::string name;
    static Ref raw_value(int v) { return {RAW, v, {}}; }
    static Ref to(const std::string& n) { return {NAME, 0, n}; }
};

// One point between parsing and numbering. References stay as names here because a target may come
// later in the source; compile_mission turns p1 and p2 into param1 and param2 once every id is
// settled. The where text serves messages, and stands in for an empty name in the compiled list of
// names.
struct Pending {
    std::string name;
    std::string where;
    int type = 0;
    float pos[3] = {0, 0, 0};
    float angle = 0;
    int id = -1;  // explicit or assigned
    // Forces id 0 during numbering; an explicit id other than 0 is then an error.
    bool player = false;
    // Index into CHAIN_LETTERS and CHAIN_START_IDS when this point starts a chain, -1 otherwise.
    // Numbering forces the matching start id on it.
    int chain = -1;
    Ref p1, p2;
    std::string pos_from;  // take the position of this named point once all are known
};

constexpr const char* CHAIN_LETTERS[OBJECTIVE_CHAIN_COUNT] = {"A", "B", "C"};

// The order is a rule that element() leans on: human stands before params and path, and step
// before chain. With path moved to the front, a human that has a "path" field would be parsed as a
// path point.
const std::vector<std::string> KINDS = {"human", "step",  "weapon", "object", "route",
                                        "raw",   "chain", "params", "path"};

struct StepKind {
    const char* name;
    int type;
};
constexpr StepKind STEP_KINDS[] = {{"success", 10}, {"failure", 11}, {"dead", 12},
                                   {"arrive", 13},  {"release", 14}, {"destroyed", 15}};

int step_type_by_name(const std::string& s) {
    for (const StepKind& k : STEP_KINDS)
        if (s == k.name) return k.type;
    return -1;
}
const char* step_name(int type) {
    for (const StepKind& k : STEP_KINDS)
        if (type == k.type) return k.name;
    return nullptr;
}

// ---- Parser ------------------------------------------------------------------------------------

class Parser {
   public:
    // element() is called once for each entry of the source. An entry that fails reports an error
    // and adds nothing to list, and parsing goes on with the next one, so a single run shows the
    // errors of several entries. The caller has to look at the error count afterwards, as no parse
    // result is returned.
    explicit Parser(Report& r) : r_(r) {}

    // The order here becomes the order of the point file and the order in which free ids are
    // handed out.
    std::vector<Pending> list;
    std::vector<Pending> params;  // generated parameter points, appended at the end
    // Keyed by type and team, so humans with the same pair share one parameter point instead of
    // spending an id and a record each.
    std::map<std::pair<int, int>, std::string> param_names;
    std::map<std::string, std::string> aliases;  // route name -> its first point

    // Without "at" the position is left as it was, zero in a new Pending, and the result says
    // whether that is acceptable. A malformed "at" is an error even where the key is optional.
    bool at(const Json& e, const std::string& where, float pos[3], bool required) {
        if (!e.contains("at")) {
            if (required) r_.error(where, "no \"at\": [x, y, z] in map units");
            return !required;
        }
        if (!json_vec3(e["at"], pos)) {
            r_.error(where, "\"at\" must be [x, y, z]");
            return false;
        }
        return true;
    }

    // Gives radians in either case, and 0 when neither key is present. A "facing" of 90 becomes
    // about 1.5708.
    bool angle(const Json& e, const std::string& where, float& out) {
        out = 0;
        if (e.contains("facing") && e.contains("angle")) {
            r_.error(where, "give \"facing\" (degrees) or \"angle\" (radians), not both");
            return false;
        }
        if (e.contains("facing")) {
            float deg;
            if (!json_float(e["facing"], deg)) {
                r_.error(where, "\"facing\" must be a number of degrees");
                return false;
            }
            // This factor has to stay the same as the one in angle_into, which writes "facing"
            // only when this very product gives back the stored float bit for bit.
            out = deg * 0.017453289f;
        } else if (e.contains("angle") && !json_float(e["angle"], out)) {
            r_.error(where, "\"angle\" must be a number of radians");
            return false;
        }
        return true;
    }

    // The range covers both ways of writing a byte: 200 and -56 are accepted alike and as_byte
    // later makes the same byte of them. Whether a name exists is not known yet, so that is left
    // to resolve in compile_mission.
    bool ref(const Json& j, const std::string& where, const char* key, Ref& out) {
        long long n;
        if (j.is_string()) {
            out = Ref::to(j.get<std::string>());
            return true;
        }
        if (json_int(j, n) && n >= -128 && n <= 255) {
            out = Ref::raw_value(static_cast<int>(n));
            return true;
        }
        r_.error(where, std::string("\"") + key + "\" must name a point (or be a raw byte)");
        return false;
    }

    // The key must be present: the element is const, and nlohmann's operator[] on a const object
    // has no defined result for a missing key. On failure out keeps its old value, which is how
    // callers set defaults beforehand.
    bool byte(const Json& e, const std::string& where, const char* key, int lo, int hi, int& out) {
        long long n;
        if (!json_int(e[key], n) || n < lo || n > hi) {
            r_.error(where, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                                " to " + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }

    // An absent id is fine and leaves -1, the mark for "number this one later".
    bool id(const Json& e, const std::string& where, Pending& p) {
        if (!e.contains("id")) return true;
        return byte(e, where, "id", 0, 255, p.id);
    }

    // Returns the name of the shared parameter point, making it on first use. Type 3 with team 1
    // gives "@type3-team1", a point of type 4 at the origin with param1 3 and param2 1. The name
    // goes into the same table as the source's own names, so a source point that uses it is
    // reported as a clash.
    std::string param_point(int type, int team) {
        auto key = std::make_pair(type, team);
        auto it = param_names.find(key);
        if (it != param_names.end()) return it->second;
        Pending p;
        p.name = "@type" + std::to_string(type) + "-team" + std::to_string(team);
        p.where = "parameters of type " + std::to_string(type) + ", team " + std::to_string(team);
        p.type = 4;
        p.p1 = Ref::raw_value(type);
        p.p2 = Ref::raw_value(team);
        params.push_back(p);
        param_names[key] = p.name;
        return p.name;
    }

    // The index is the entry's place in the source list and appears in messages only; it is not
    // the place in the point file, since a route, a chain or a human may add several points.
    void element(const Json& e, int index) {
        std::string where = "point " + std::to_string(index);
        if (!e.is_object()) {
            r_.error(where, "a point is a JSON object");
            return;
        }
        // The first kind word found names the element: a human's "path" or "params" and a step's
        // "chain" are its fields, not kinds of their own.
        std::string kind;
        for (const std::string& k : KINDS)
            if (e.contains(k)) {
                kind = k;
                break;
            }
        if (kind.empty()) {
            r_.error(where,
                     "give exactly one of human, params, path, route, weapon, object, chain, step, raw");
            return;
        }
        std::string name;
        if (e.contains("name") && e["name"].is_string()) name = e["name"].get<std::string>();
        // For these four kinds the value of the kind word is the name, and it wins over a "name"
        // key in the same element.
        if ((kind == "human" || kind == "params" || kind == "path" || kind == "route") && e[kind].is_string())
            name = e[kind].get<std::string>();
        // The text still opens with "point " here, and the next statement swaps those six
        // characters for the kind: "point 4 (bob)" becomes "human 4 (bob)". A different opening
        // word above would need a different cut.
        if (!name.empty()) where += " (" + name + ")";
        where = kind + " " + where.substr(6);

        Pending p;
        p.name = name;
        p.where = where;
        if (!id(e, where, p)) return;
        if (kind == "human")
            human(e, p);
        else if (kind == "params")
            param_element(e, p);
        else if (kind == "path")
            path(e, p);
        else if (kind == "route")
            route(e, p);
        else if (kind == "weapon")
            weapon(e, p);
        else if (kind == "object")
            object(e, p);
        else if (kind == "chain")
            chain(e, p);
        else if (kind == "step")
            step(e, p);
        else
            raw(e, p);
    }

   private:
    // Adds the human itself and, when it has no "path", a guard point after it. Type and team are
    // not stored in the human's record: param1 refers to a parameter point, either one named by
    // "params" or the shared one from param_point.
    void human(const Json& e, Pending& p) {
        p.type = POINT_HUMAN;
        if (!e["human"].is_string()) {
            r_.error(p.where, "\"human\" is the human's name");
            return;
        }
        if (!at(e, p.where, p.pos, true) || !angle(e, p.where, p.angle)) return;
        if (e.contains("player")) {
            if (!e["player"].is_boolean()) {
                r_.error(p.where, "\"player\" is true or false");
                return;
            }
            p.player = e["player"].get<bool>();
        }
        if (e.contains("params")) {
            if (e.contains("type") || e.contains("team")) {
                r_.error(p.where, "give \"type\" and \"team\", or \"params\", not both");
                return;
            }
            if (!ref(e["params"], p.where, "params", p.p1)) return;
        } else {
            int type = 0, team = 0;
            if (!e.contains("type") || !e.contains("team")) {
                r_.error(p.where, "a human needs \"type\" (0..38) and \"team\"");
                return;
            }
            if (!byte(e, p.where, "type", 0, HUMAN_TYPE_COUNT - 1, type) ||
                !byte(e, p.where, "team", 0, 255, team))
                return;
            // The team is brought into signed form before it becomes part of the key and the name:
            // 200 turns into -56, which is the same byte in the file.
            p.p1 = Ref::to(param_point(type, team > 127 ? team - 256 : team));
        }
        if (e.contains("path")) {
            if (!ref(e["path"], p.where, "path", p.p2)) return;
            list.push_back(p);
        } else {
            // A human without a path guards the spot it starts on.
            Pending g;
            // A human with an empty name uses the place it is about to take in list, so two such
            // humans still get different guard names.
            g.name = "@guard-" + (p.name.empty() ? std::to_string(list.size()) : p.name);
            g.where = p.where + " (its guard point)";
            g.type = POINT_PATH;
            std::memcpy(g.pos, p.pos, sizeof g.pos);
            g.angle = p.angle;
            g.p1 = Ref::raw_value(PATH_GUARD);
            g.p2 = Ref{};
            p.p2 = Ref::to(g.name);
            list.push_back(p);
            list.push_back(g);
        }
    }

    // A parameter point written out by hand, which humans reach through "params". It takes a wider
    // type range than a human's own "type", and "point_type" can replace the usual 4, so that
    // records which param_point would not make can still be written as source.
    void param_element(const Json& e, Pending& p) {
        p.type = 4;
        if (!e["params"].is_string()) {
            r_.error(p.where, "\"params\" is the point's name");
            return;
        }
        if (!at(e, p.where, p.pos, false) || !angle(e, p.where, p.angle)) return;
        int type = 0, team = 0;
        if (!e.contains("type") || !e.contains("team")) {
            r_.error(p.where, "a parameter point needs \"type\" and \"team\"");
            return;
        }
        if (!byte(e, p.where, "type", -128, 255, type) || !byte(e, p.where, "team", -128, 255, team)) return;
        if (e.contains("point_type") && !byte(e, p.where, "point_type", 0, 255, p.type)) return;
        p.p1 = Ref::raw_value(type);
        p.p2 = Ref::raw_value(team);
        list.push_back(p);
    }

    bool mode(const Json& j, const std::string& where, int& out) {
        if (j.is_string()) {
            out = path_mode_by_name(j.get<std::string>());
            if (out >= 0) return true;
        } else {
            long long n;
            if (json_int(j, n) && n >= -128 && n <= 255) {
                out = static_cast<int>(n);
                return true;
            }
        }
        r_.error(where, "\"mode\" is walk, run, guard or follow");
        return false;
    }

    void path(const Json& e, Pending& p) {
        p.type = POINT_PATH;
        if (!e["path"].is_string()) {
            r_.error(p.where, "\"path\" is the point's name");
            return;
        }
        if (!at(e, p.where, p.pos, true) || !angle(e, p.where, p.angle)) return;
        int m = PATH_WALK;
        if (e.contains("mode") && !mode(e["mode"], p.where, m)) return;
        p.p1 = Ref::raw_value(m);
        // The file has one field for both meanings: param2 is the leader when following and the
        // next point otherwise. That is why "next" and "leader" both fill p.p2 and only one of
        // them can count.
        if (m == PATH_FOLLOW) {
            if (!e.contains("leader")) {
                r_.error(p.where, "a follow point needs \"leader\": the human to follow");
                return;
            }
            if (e.contains("next"))
                r_.warning(p.where, "a follow point has no next point: \"next\" is ignored");
            if (!ref(e["leader"], p.where, "leader", p.p2)) return;
        } else {
            if (e.contains("leader")) r_.warning(p.where, "\"leader\" only means something in follow mode");
            // Without "next" the reference stays SELF, so the point leads to itself.
            if (e.contains("next") && !ref(e["next"], p.where, "next", p.p2)) return;
        }
        list.push_back(p);
    }

    // Expands into linked path points. A route "patrol" of three positions gives patrol.0,
    // patrol.1 and patrol.2, each naming the following one as next; the last returns to the first
    // when "loop" is true and refers to itself otherwise. An object entry may carry its own name,
    // which replaces the numbered one.
    void route(const Json& e, Pending& p) {
        if (!e["route"].is_string() || e["route"].get<std::string>().empty()) {
            r_.error(p.where, "\"route\" is the route's name");
            return;
        }
        const std::string prefix = e["route"].get<std::string>();
        int m = PATH_WALK;
        if (e.contains("mode") && !mode(e["mode"], p.where, m)) return;
        bool loop = false;
        if (e.contains("loop")) {
            if (!e["loop"].is_boolean()) {
                r_.error(p.where, "\"loop\" is true or false");
                return;
            }
            loop = e["loop"].get<bool>();
        }
        if (!e.contains("points") || !e["points"].is_array() || e["points"].empty()) {
            r_.error(p.where,
                     "a route needs \"points\": a list of [x, y, z] or {\"at\": ..., \"mode\": ...}");
            return;
        }
        const Json& pts = e["points"];
        // Collected apart from list, so an error in a later point leaves no half route behind, and
        // so the links can be set once each point's final name is known.
        std::vector<Pending> made;
        for (size_t j = 0; j < pts.size(); ++j) {
            Pending q;
            q.type = POINT_PATH;
            q.name = prefix + "." + std::to_string(j);
            q.where = p.where + " point " + std::to_string(j);
            int qm = m;
            bool given_mode = false;
            if (pts[j].is_array()) {
                if (!json_vec3(pts[j], q.pos)) {
                    r_.error(q.where, "a route point is [x, y, z]");
                    return;
                }
            } else if (pts[j].is_object()) {
                if (pts[j].contains("name") && pts[j]["name"].is_string())
                    q.name = pts[j]["name"].get<std::string>();
                if (!at(pts[j], q.where, q.pos, true) || !angle(pts[j], q.where, q.angle)) return;
                if (pts[j].contains("mode")) {
                    if (!mode(pts[j]["mode"], q.where, qm)) return;
                    given_mode = true;
                }
            } else {
                r_.error(q.where, "a route point is [x, y, z] or an object with \"at\"");
                return;
            }
            // This also catches "follow" given as the mode of the whole route, since qm starts
            // from that mode. A follow point needs param2 for its leader, and here param2 holds
            // the link to the next point.
            if (qm == PATH_FOLLOW) {
                r_.error(q.where, "a route point cannot follow: use a path point with a leader");
                return;
            }
            // The end of an open route is a post to stand at.
            if (!loop && j + 1 == pts.size() && !given_mode) qm = PATH_GUARD;
            q.p1 = Ref::raw_value(qm);
            made.push_back(q);
        }
        // Links go by name, not by id, because ids are given out only after all elements are
        // parsed.
        for (size_t j = 0; j < made.size(); ++j) {
            if (j + 1 < made.size())
                made[j].p2 = Ref::to(made[j + 1].name);
            else
                made[j].p2 = loop ? Ref::to(made[0].name) : Ref{};
        }
        // Lets a human's "path" name the route as a whole, even if the first point has a name of
        // its own. An explicit id on the route goes to that first point alone; the others are
        // numbered like any other point.
        aliases[prefix] = made[0].name;
        if (p.id >= 0) made[0].id = p.id;
        for (Pending& q : made) list.push_back(q);
    }

    void weapon(const Json& e, Pending& p) {
        p.type = POINT_GROUND_WEAPON;
        int w = -1;
        if (e["weapon"].is_string()) {
            w = weapon_by_name(e["weapon"].get<std::string>());
            if (w < 0) {
                r_.error(p.where, "no weapon named " + in_quotes(e["weapon"].get<std::string>()));
                return;
            }
        } else if (!byte(e, p.where, "weapon", -128, 127, w)) {
            return;
        }
        // Unnamed weapons get their kind into the message text: the first seven characters,
        // "weapon ", are cut and put back, so "weapon 5" becomes "weapon 5 (MP5)", or "weapon 5
        // (?)" for an id without a name.
        if (p.name.empty())
            p.where = "weapon " + p.where.substr(7) + " (" + (weapon_name(w) ? weapon_name(w) : "?") + ")";
        if (!at(e, p.where, p.pos, true) || !angle(e, p.where, p.angle)) return;
        // By default a weapon lies there with two magazines, capped at 255 because the count is
        // stored in one byte: a magazine of 30 gives 60, one of 150 gives 255. The range test
        // comes before the table lookup because a numeric "weapon" may be anything from -128 to
        // 127; an id outside the table, and id 0, gets no rounds.
        int rounds =
            w > 0 && w < WEAPON_COUNT ? std::min(255, 2 * weapon_specs[static_cast<size_t>(w)].magazine) : 0;
        if (e.contains("rounds") && !byte(e, p.where, "rounds", 0, 255, rounds)) return;
        p.p1 = Ref::raw_value(w);
        p.p2 = Ref::raw_value(rounds);
        list.push_back(p);
    }

    void object(const Json& e, Pending& p) {
        p.type = POINT_SMALL_OBJECT;
        int t = -1;
        if (e["object"].is_string()) {
            t = object_type_by_name(e["object"].get<std::string>());
            if (t < 0) {
                r_.error(p.where, "no small object named " + in_quotes(e["object"].get<std::string>()) +
                                      " (can, pc, pc2, pc3, pc_w, pc2_w, pc3_w, chair, box, pc_sw)");
                return;
            }
        } else if (!byte(e, p.where, "object", -128, 127, t)) {
            return;
        }
        if (!at(e, p.where, p.pos, true) || !angle(e, p.where, p.angle)) return;
        int floor = 1;
        if (e.contains("on_floor")) {
            if (e["on_floor"].is_boolean())
                floor = e["on_floor"].get<bool>() ? 1 : 0;
            else if (!byte(e, p.where, "on_floor", -128, 127, floor))
                return;
        }
        p.p1 = Ref::raw_value(t);
        p.p2 = Ref::raw_value(floor);
        list.push_back(p);
    }

    // The index returned selects both the letter and the start id, so CHAIN_LETTERS and
    // CHAIN_START_IDS have to stay in the same order.
    bool chain_letter(const Json& j, const std::string& where, int& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (int k = 0; k < OBJECTIVE_CHAIN_COUNT; ++k)
                if (s == CHAIN_LETTERS[k]) {
                    out = k;
                    return true;
                }
        }
        r_.error(where, "a chain is \"A\", \"B\" or \"C\" (ids 156, 146, 136)");
        return false;
    }

    // Turns a list of steps into linked step points. For chain A, a step {"dead": "boss"} followed
    // by "success" gives chainA.0 of type 12 with target boss and next chainA.1, then chainA.1 of
    // type 10 whose two parameters refer to itself. The points are built in made first, so an
    // error adds none of them.
    void chain(const Json& e, Pending& p) {
        int k;
        if (!chain_letter(e["chain"], p.where, k)) return;
        if (!e.contains("steps") || !e["steps"].is_array() || e["steps"].empty()) {
            r_.error(p.where, "a chain needs \"steps\"");
            return;
        }
        const Json& steps = e["steps"];
        std::vector<Pending> made;
        for (size_t j = 0; j < steps.size(); ++j) {
            Pending q;
            q.name = std::string("chain") + CHAIN_LETTERS[k] + "." + std::to_string(j);
            q.where = std::string("chain ") + CHAIN_LETTERS[k] + " step " + std::to_string(j);
            const Json& s = steps[j];
            if (s.is_string()) {
                q.type = step_type_by_name(s.get<std::string>());
                if (q.type != 10 && q.type != 11) {
                    r_.error(q.where, "a step written as a word is \"success\" or \"failure\"");
                    return;
                }
                q.p1 = Ref{};
                // A success or failure has no target to stand at, so it takes the place of the
                // step before it. As the first step of a chain it stays at the origin.
                if (!made.empty()) q.pos_from = made.back().name;
            } else if (s.is_object()) {
                if (s.contains("name") && s["name"].is_string()) q.name = s["name"].get<std::string>();
                // The loop runs through all step words instead of stopping at the first hit, so an
                // object with two of them is caught by the count below.
                int found = 0;
                for (const StepKind& sk : STEP_KINDS) {
                    if (!s.contains(sk.name)) continue;
                    ++found;
                    q.type = sk.type;
                    // The value of "success" or "failure" is not looked at: {"success": true} is
                    // enough. The other words need a string, as it is the name of their target.
                    if (sk.type == 10 || sk.type == 11) continue;
                    if (!s[sk.name].is_string()) {
                        r_.error(q.where, std::string("\"") + sk.name + "\" names a point");
                        return;
                    }
                    q.p1 = Ref::to(s[sk.name].get<std::string>());
                }
                if (found != 1) {
                    r_.error(q.where, "a step is one of success, failure, dead, arrive, release, destroyed");
                    return;
                }
                // An arrival step has to give its own place. The other steps with a target stand
                // where the target stands, which is copied in compile_mission when all positions
                // are known, and an "at" on them is not read.
                if (q.type == POINT_STEP_ARRIVAL) {
                    if (!at(s, q.where, q.pos, true)) return;
                } else if (q.type >= 12) {
                    q.pos_from = q.p1.name;
                } else if (!made.empty()) {
                    q.pos_from = made.back().name;
                }
            } else {
                r_.error(q.where, "a step is a word or an object");
                return;
            }
            made.push_back(q);
        }
        // Each step's next is the following one, and the last refers to itself. Both findings here
        // are warnings, so a chain with an odd ending still compiles.
        for (size_t j = 0; j < made.size(); ++j) {
            if (j + 1 < made.size()) {
                made[j].p2 = Ref::to(made[j + 1].name);
                if (made[j].type == 10 || made[j].type == 11)
                    r_.warning(made[j].where, "the steps after a success or failure are never reached");
            } else {
                made[j].p2 = Ref{};
                if (made[j].type != 10 && made[j].type != 11)
                    r_.warning(made[j].where, "the chain ends without success or failure");
            }
        }
        // Only the first step gets the chain's fixed start id. The rest are numbered in the normal
        // way and reached through the next links.
        made[0].chain = k;
        for (Pending& q : made) list.push_back(q);
    }

    // A single step, linked by hand. A missing "target" or "next" means the point itself, and the
    // position comes from "at" or stays at the origin; unlike the steps of a chain element it
    // takes none from its target.
    void step(const Json& e, Pending& p) {
        const Json& k = e["step"];
        if (k.is_string()) {
            p.type = step_type_by_name(k.get<std::string>());
            if (p.type < 0) {
                r_.error(p.where, "unknown step " + in_quotes(k.get<std::string>()));
                return;
            }
        } else if (!byte(e, p.where, "step", 10, 19, p.type)) {
            return;
        }
        if (!at(e, p.where, p.pos, false) || !angle(e, p.where, p.angle)) return;
        if (e.contains("target") && !ref(e["target"], p.where, "target", p.p1)) return;
        if (e.contains("next") && !ref(e["next"], p.where, "next", p.p2)) return;
        if (e.contains("chain")) {
            int c;
            if (!chain_letter(e["chain"], p.where, c)) return;
            p.chain = c;
        }
        list.push_back(p);
    }

    void raw(const Json& e, Pending& p) {
        if (!byte(e, p.where, "raw", 0, 255, p.type)) return;
        if (!at(e, p.where, p.pos, false) || !angle(e, p.where, p.angle)) return;
        int a = 0, b = 0;
        if (e.contains("param1") && !byte(e, p.where, "param1", -128, 255, a)) return;
        if (e.contains("param2") && !byte(e, p.where, "param2", -128, 255, b)) return;
        p.p1 = Ref::raw_value(a);
        p.p2 = Ref::raw_value(b);
        list.push_back(p);
    }

    Report& r_;
};

// Maps the signed and the unsigned spelling to one byte: 200 and -56 both give -56.
int8_t as_byte(int v) {
    return static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
}

// The byte that refers to a point itself: its id, or -1 when the id is too big for a parameter.
int self_value(int id) {
    // Parameters are signed bytes, so 156 would come back as -100. A point with such an id, as
    // chain starts have, stores -1 for itself instead.
    return id <= 127 ? id : -1;
}

}  // namespace

// ---- Compiling ---------------------------------------------------------------------------------

bool compile_mission(const Json& src, CompiledMission& out, Report& r) {
    // The report may already hold errors from earlier work, so success is judged by whether the
    // count has grown, not by whether it is zero.
    const int errors_before = r.errors();
    out.points.clear();
    out.names.clear();
    if (!src.is_object() || !src.contains("points") || !src["points"].is_array()) {
        r.error("mission", "the source must be a JSON object with a \"points\" list");
        return false;
    }
    for (auto it = src.begin(); it != src.end(); ++it)
        if (it.key() != "points" && it.key() != "note" && it.key() != "briefing")
            r.warning("mission", "unknown key " + in_quotes(it.key()) + " is ignored");
    Parser parser(r);
    int index = 0;
    for (const Json& e : src["points"]) parser.element(e, index++);
    std::vector<Pending> all = parser.list;
    // The generated parameter points go last, so they are numbered after everything the source
    // wrote and do not shift the ids of its points.
    for (const Pending& p : parser.params) all.push_back(p);
    // Stops before names are resolved: an element that failed to parse is not in the list, and
    // each reference to it would add a misleading "no point is named" error.
    if (r.errors() != errors_before) return false;
    // Generated points count too. Sixty humans without paths already fill all 120 places with
    // their guard points, and the parameter point they share is one too many.
    if (all.size() > static_cast<size_t>(MAX_POINTS)) {
        r.error("points", std::to_string(all.size()) + " points: a mission holds at most 120");
        return false;
    }

    std::map<std::string, size_t> by_name;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].name.empty()) continue;
        if (by_name.count(all[i].name)) {
            r.error(all[i].where,
                    "the name " + in_quotes(all[i].name) + " is taken by " + all[by_name[all[i].name]].where);
            continue;
        }
        by_name[all[i].name] = i;
    }
    // Route names are added after all point names, so a route that shares a name with a point is
    // found wherever the two stand in the source.
    for (const auto& [alias, first] : parser.aliases) {
        if (by_name.count(alias)) {
            r.error("route " + alias, "the name " + in_quotes(alias) + " is also a point's name");
            continue;
        }
        by_name[alias] = by_name[first];
    }

    // Numbering: explicit ids, the player 0, the chain starts, then 1, 2, 3 ... in order.
    bool used[256] = {};
    // Index of the point that starts each chain, so a second start can be reported together with
    // the first.
    int chain_owner[OBJECTIVE_CHAIN_COUNT] = {-1, -1, -1};
    for (size_t i = 0; i < all.size(); ++i) {
        Pending& p = all[i];
        if (p.player) {
            if (p.id >= 0 && p.id != 0) r.error(p.where, "the player's id is 0, not " + std::to_string(p.id));
            p.id = 0;
        }
        if (p.chain >= 0) {
            const int want = CHAIN_START_IDS[p.chain];
            if (chain_owner[p.chain] >= 0) {
                r.error(p.where, std::string("chain ") + CHAIN_LETTERS[p.chain] + " is already started by " +
                                     all[static_cast<size_t>(chain_owner[p.chain])].where);
            }
            chain_owner[p.chain] = static_cast<int>(i);
            if (p.id >= 0 && p.id != want) r.error(p.where, "a chain start's id is " + std::to_string(want));
            p.id = want;
        }
        // Two points with the same id are not refused here. Only a reference to the later one is,
        // in resolve, because a lookup by id would stop at the earlier one.
        if (p.id >= 0) used[p.id] = true;
    }
    // This second pass runs once all fixed ids are marked, so an automatic id cannot take one that
    // a later point asks for. With 0 and 2 in use, the free points get 1, 3, 4 and so on. Counting
    // starts at 1, which leaves 0 to the player.
    int next_id = 1;
    for (Pending& p : all) {
        if (p.id >= 0) continue;
        while (next_id < 256 && (used[next_id] || next_id == 136 || next_id == 146 || next_id == 156))
            ++next_id;
        // Automatic ids stay below 128 so that a signed parameter byte can refer to them. The
        // search only moves forward, so once it passes 127 no later point could get an id either
        // and compiling ends here.
        if (next_id > 127) {
            r.error(p.where, "no point id below 128 is left for it");
            return false;
        }
        p.id = next_id;
        used[next_id] = true;
    }
    if (r.errors() != errors_before) return false;

    // Positions taken from other points (the steps of chains).
    for (Pending& p : all) {
        // Runs in list order, which matters for chains: a "success" copies from the step before
        // it, and that step has received its own position by then. An unknown name is passed over
        // without a message because resolve reports the same name as a missing target.
        if (p.pos_from.empty()) continue;
        auto it = by_name.find(p.pos_from);
        if (it != by_name.end()) std::memcpy(p.pos, all[it->second].pos, sizeof p.pos);
    }

    // Gives the number to store in a parameter. On an error it returns 0 just to carry on and
    // collect further errors; the count check at the end still makes the whole compile fail.
    auto resolve = [&](const Pending& p, const Ref& ref, const char* what) -> int {
        switch (ref.kind) {
            case Ref::RAW:
                return ref.raw;
            case Ref::SELF:
                return self_value(p.id);
            case Ref::NAME:
                break;
        }
        auto it = by_name.find(ref.name);
        if (it == by_name.end()) {
            r.error(p.where, std::string(what) + ": no point is named " + in_quotes(ref.name));
            return 0;
        }
        const Pending& target = all[it->second];
        // A chain start is the usual case: its id 156, 146 or 136 does not fit a signed byte, so
        // no "next" or "target" can lead to it by name.
        if (target.id > 127) {
            r.error(p.where, std::string(what) + ": " + target.where + " has id " +
                                 std::to_string(target.id) + ", which a parameter cannot hold");
            return 0;
        }
        for (size_t j = 0; j < it->second; ++j) {
            if (all[j].id == target.id) {
                r.error(p.where, std::string(what) + ": id " + std::to_string(target.id) + " of " +
                                     target.where + " is also held by the earlier " + all[j].where +
                                     ", which the game would find");
                break;
            }
        }
        return target.id;
    };
    for (const Pending& p : all) {
        // Zeroed first, so a field that is not set below does not carry stray memory into the
        // result.
        Point q{};
        q.pos = {p.pos[0], p.pos[1], p.pos[2]};
        q.angle = p.angle;
        q.point_type = static_cast<uint8_t>(p.type);
        // These two words only name the field in error messages; they follow what param1 and
        // param2 mean for the type.
        const char* first = p.type == POINT_HUMAN ? "params" : p.type == POINT_PATH ? "mode" : "target";
        const char* second = p.type == POINT_HUMAN ? "path" : p.type == POINT_PATH ? "next" : "next";
        q.param1 = as_byte(resolve(p, p.p1, first));
        q.param2 = as_byte(resolve(p, p.p2, second));
        q.point_id = static_cast<uint8_t>(p.id);
        // points and names are filled together, so the same index serves both.
        out.points.push_back(q);
        out.names.push_back(p.name.empty() ? p.where : p.name);
    }
    // When resolving fails, out is already filled with points whose bad parameters are 0, so
    // callers have to check the result before using it.
    return r.errors() == errors_before;
}

// ---- Point file bytes --------------------------------------------------------------------------

std::vector<uint8_t> mission_bytes(const CompiledMission& m) {
    // The buffer is sized for the count and all records, then cut to what the writer says it
    // wrote.
    std::vector<uint8_t> bytes(static_cast<size_t>(POINT_FILE_HEADER_SIZE) +
                               m.points.size() * POINT_RECORD_SIZE);
    const size_t n =
        write_point_bytes(m.points.data(), static_cast<int>(m.points.size()), bytes.data(), bytes.size());
    bytes.resize(n);
    return bytes;
}

// The game's own reader decides which points are taken; the header is then looked at again only to
// explain what was left out. Apart from a file too short for its count, problems are reported but
// the result is still true and the points that were read stay in out, so callers must look at the
// report too.
bool load_mission_bytes(const std::vector<uint8_t>& bytes, CompiledMission& out, Report& r) {
    auto m = std::make_unique<MissionState>();
    read_point_bytes(*m, bytes.data(), bytes.size());
    out.points.assign(m->points, m->points + m->point_count);
    out.names.clear();
    for (int i = 0; i < m->point_count; ++i) out.names.push_back("point " + std::to_string(i));
    if (bytes.size() < static_cast<size_t>(POINT_FILE_HEADER_SIZE)) {
        r.error("header",
                "the file has " + std::to_string(bytes.size()) + " bytes, fewer than the 2 of the count");
        return false;
    }
    // The count is a signed 16-bit number, low byte first: the bytes 05 00 mean 5, FF FF mean -1.
    const int stored = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    // Comes after the length check above, since the unsigned subtraction would wrap round for a
    // file shorter than its header.
    const size_t complete = (bytes.size() - POINT_FILE_HEADER_SIZE) / POINT_RECORD_SIZE;
    if (stored < 0)
        r.error("header", "point count " + std::to_string(stored) + " is negative: the game reads no point");
    else if (stored > MAX_POINTS)
        r.error("header", "point count " + std::to_string(stored) + " is above 120: the game reads only 120");
    // Compared with the capped count: a header saying 200 over 120 complete records gets the
    // message about the limit but not this one as well.
    if (stored > 0 && static_cast<size_t>(std::min(stored, MAX_POINTS)) > complete)
        r.error("header", "point count " + std::to_string(stored) + " but the file holds only " +
                              std::to_string(complete) + " complete records");
    const size_t used = static_cast<size_t>(POINT_FILE_HEADER_SIZE) + out.points.size() * POINT_RECORD_SIZE;
    if (bytes.size() > used && stored >= 0 && stored <= MAX_POINTS)
        r.warning("file", std::to_string(bytes.size() - used) + " bytes after the last point are not read");
    return true;
}

// ---- Decompiling -------------------------------------------------------------------------------

namespace {

// Writes the angle so that it compiles back to the same bits. A zero is left out, as a missing
// angle compiles to zero; whole degrees become "facing"; the rest stays in radians. For example
// 0.5 rounds to 29 degrees, which would give about 0.506, so it is written as "angle".
void angle_into(Json& e, float angle) {
    if (std::bit_cast<uint32_t>(angle) == 0) return;
    const float deg = std::round(angle * 57.29579f);
    if (std::isfinite(deg) && std::fabs(deg) <= 100000 && deg * 0.017453289f == angle &&
        std::bit_cast<uint32_t>(deg * 0.017453289f) == std::bit_cast<uint32_t>(angle)) {
        e["facing"] = float_json(deg);
    } else {
        e["angle"] = float_json(angle);
    }
}

// Compares bits, not values, so a negative zero does not pass. Leaving such a point to the
// compiler would put a plain zero in its place and change the bytes.
bool at_origin(const Point& p) {
    return std::bit_cast<uint32_t>(p.pos.x) == 0 && std::bit_cast<uint32_t>(p.pos.y) == 0 &&
           std::bit_cast<uint32_t>(p.pos.z) == 0 && std::bit_cast<uint32_t>(p.angle) == 0;
}

}  // namespace

// Builds two sources: an explicit one with each id and parameter written out, and a friendly one
// with everything the compiler can restore taken away. Each is compiled again and the first that
// gives the same bytes is returned, friendly first. The removal rules below may therefore guess
// wrong without harm to the data: a wrong guess only costs the readable form.
Json decompile_mission(const std::vector<uint8_t>& bytes, Report& r) {
    CompiledMission m;
    load_mission_bytes(bytes, m, r);
    const std::vector<Point>& pts = m.points;
    const size_t n = pts.size();

    // The first point holding an id, as the game's reference lookup finds it.
    auto find_id = [&](int value) -> int {
        // Ids are unsigned and parameters signed, so a negative value such as -1 finds no point.
        for (size_t j = 0; j < n; ++j)
            if (static_cast<int>(pts[j].point_id) == value) return static_cast<int>(j);
        return -1;
    };
    // Marks the points that a human's param1 leads to, unless their type already says they are
    // something else. This goes by use and not by type 4 alone, so an unusual type in that role is
    // still written as "params".
    std::vector<bool> is_params(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (pts[i].point_type != POINT_HUMAN) continue;
        const int j = find_id(pts[i].param1);
        if (j >= 0 && pts[static_cast<size_t>(j)].point_type != POINT_HUMAN &&
            pts[static_cast<size_t>(j)].point_type != POINT_PATH &&
            pts[static_cast<size_t>(j)].point_type != POINT_GROUND_WEAPON &&
            pts[static_cast<size_t>(j)].point_type != POINT_SMALL_OBJECT &&
            !(pts[static_cast<size_t>(j)].point_type >= 10 && pts[static_cast<size_t>(j)].point_type <= 19))
            is_params[static_cast<size_t>(j)] = true;
    }
    std::vector<std::string> names(n);
    bool have_player = false;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const std::string num = std::to_string(i);
        if (p.point_type == POINT_HUMAN) {
            // Only the first human with id 0 gets this name. All other names carry the point's
            // index, which keeps them unique, as compile_mission demands.
            if (p.point_id == 0 && !have_player) {
                names[i] = "player";
                have_player = true;
            } else {
                names[i] = "human" + num;
            }
        } else if (p.point_type == POINT_PATH)
            names[i] = "path" + num;
        else if (p.point_type == POINT_GROUND_WEAPON)
            names[i] = "weapon" + num;
        else if (p.point_type == POINT_SMALL_OBJECT)
            names[i] = "object" + num;
        else if (p.point_type >= 10 && p.point_type <= 19)
            names[i] = "step" + num;
        else if (is_params[i])
            names[i] = "params" + num;
        else
            names[i] = "point" + num;
    }
    // A value that no point holds is written as a plain number, which the parser takes as a raw
    // byte, so the dangling reference is kept as well as warned about.
    auto ref_json = [&](size_t from, int value, const char* what) -> Json {
        const int j = find_id(value);
        if (j >= 0) return Json(names[static_cast<size_t>(j)]);
        r.warning(names[from],
                  std::string(what) + " refers to id " + std::to_string(value) + ", which no point has");
        return Json(value);
    };

    Json explicit_points = Json::array();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        Json e = Json::object();
        const int t = p.point_type;
        if (t == POINT_HUMAN) {
            e["human"] = names[i];
        } else if (t == POINT_PATH) {
            e["path"] = names[i];
        } else if (t == POINT_GROUND_WEAPON) {
            const char* w = weapon_name(p.param1);
            // An id without a table name is written as a number, which the parser also accepts.
            // The same fallback is used for objects, steps and path modes below.
            e["weapon"] = w != nullptr ? Json(w) : Json(p.param1);
            e["name"] = names[i];
        } else if (t == POINT_SMALL_OBJECT) {
            const char* o = object_type_name(p.param1);
            e["object"] = o != nullptr ? Json(o) : Json(p.param1);
            e["name"] = names[i];
        } else if (t >= 10 && t <= 19) {
            const char* s = step_name(t);
            e["step"] = s != nullptr ? Json(s) : Json(t);
            e["name"] = names[i];
        } else if (is_params[i]) {
            e["params"] = names[i];
        } else {
            e["raw"] = t;
            e["name"] = names[i];
        }
        e["at"] = vec3_json(p.pos.x, p.pos.y, p.pos.z);
        angle_into(e, p.angle);
        if (t == POINT_HUMAN) {
            e["params"] = ref_json(i, p.param1, "params");
            e["path"] = ref_json(i, p.param2, "path");
        } else if (t == POINT_PATH) {
            const char* mode = path_mode_name(p.param1);
            e["mode"] = mode != nullptr ? Json(mode) : Json(p.param1);
            e[p.param1 == PATH_FOLLOW ? "leader" : "next"] =
                ref_json(i, p.param2, p.param1 == PATH_FOLLOW ? "leader" : "next");
        } else if (t == POINT_GROUND_WEAPON) {
            // Shown unsigned, as "rounds" accepts 0 to 255: a stored -56 is written as 200.
            e["rounds"] = static_cast<int>(static_cast<uint8_t>(p.param2));
        } else if (t == POINT_SMALL_OBJECT) {
            if (p.param2 == 0 || p.param2 == 1)
                e["on_floor"] = p.param2 == 1;
            else
                e["on_floor"] = p.param2;
        } else if (t >= 10 && t <= 19) {
            if (t == 10 || t == 11) {
                // Their parameters mean nothing; keep them as they are.
                const int j1 = find_id(p.param1), j2 = find_id(p.param2);
                e["target"] = j1 >= 0 ? Json(names[static_cast<size_t>(j1)]) : Json(p.param1);
                e["next"] = j2 >= 0 ? Json(names[static_cast<size_t>(j2)]) : Json(p.param2);
            } else {
                e["target"] = ref_json(i, p.param1, "target");
                e["next"] = ref_json(i, p.param2, "next");
            }
        } else if (is_params[i]) {
            e["type"] = p.param1;
            e["team"] = static_cast<int>(static_cast<uint8_t>(p.param2));
            if (t != 4) e["point_type"] = t;
        } else {
            e["param1"] = p.param1;
            e["param2"] = p.param2;
        }
        e["id"] = p.point_id;
        explicit_points.push_back(e);
    }

    // The friendly form: numbering, parameter points and guard posts left to the compiler.
    Json friendly = explicit_points;
    // Points are only marked here and left out at the very end, so friendly, names and pts keep
    // the same indexes through all the passes.
    std::vector<bool> removed(n, false);
    std::map<std::string, int> referrers;
    size_t counting = 0;
    // Leaves out a point's reference to itself, so a guard post that names itself as next and is
    // used by one human counts one. It reads the current index from counting, which has to be set
    // before each call.
    auto count_ref = [&](const Json& v) {
        if (v.is_string() && v.get<std::string>() != names[counting]) referrers[v.get<std::string>()] += 1;
    };
    // Human and path elements carry their own name under "human" / "path"; only references count.
    for (size_t i = 0; i < n; ++i) {
        const Json& e = friendly[i];
        const int t = pts[i].point_type;
        counting = i;
        if (t == POINT_HUMAN) {
            count_ref(e["params"]);
            count_ref(e["path"]);
        } else if (t == POINT_PATH) {
            count_ref(e.contains("next") ? e["next"] : e["leader"]);
        } else if (t >= 10 && t <= 19) {
            count_ref(e["target"]);
            count_ref(e["next"]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Json& e = friendly[i];
        const Point& p = pts[i];
        // The ids are dropped in the hope that numbering in order gives the same ones. Where it
        // does not, the bytes differ below and the explicit form is used.
        e.erase("id");
        if (p.point_type == POINT_HUMAN && p.point_id == 0) e["player"] = true;
        // A start id alone is not enough; the point must also be one of the named step types to be
        // marked as a chain start.
        for (int k = 0; k < OBJECTIVE_CHAIN_COUNT; ++k)
            if (p.point_id == CHAIN_START_IDS[k] && p.point_type >= 10 && p.point_type <= 15)
                e["chain"] = CHAIN_LETTERS[k];
    }
    // Parameter points made by the compiler: type 4 at the origin, used by humans only.
    for (size_t j = 0; j < n; ++j) {
        if (!is_params[j] || pts[j].point_type != 4 || !at_origin(pts[j])) continue;
        // A human's "type" accepts only this range, so a parameter point outside it has to remain
        // an element of its own.
        if (pts[j].param1 < 0 || pts[j].param1 >= HUMAN_TYPE_COUNT) continue;
        // If something other than a human also refers to this point, its name is now missing from
        // the friendly source, which then fails to compile and gives way to the explicit one.
        removed[j] = true;
        for (size_t i = 0; i < n; ++i) {
            Json& e = friendly[i];
            if (pts[i].point_type == POINT_HUMAN && e.contains("params") && e["params"].is_string() &&
                e["params"].get<std::string>() == names[j]) {
                e.erase("params");
                // Keep the keys in a readable order: type and team before the path.
                Json path = e["path"];
                // The JSON type keeps keys in the order they were added, so "path" is taken out
                // and put back to land after the new keys.
                e.erase("path");
                e["type"] = pts[j].param1;
                e["team"] = static_cast<int>(static_cast<uint8_t>(pts[j].param2));
                e["path"] = path;
            }
        }
    }
    // A guard post right after its human, on its spot, is what the compiler makes for a human
    // without a path.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point& h = pts[i];
        const Point& g = pts[i + 1];
        if (h.point_type != POINT_HUMAN || g.point_type != POINT_PATH || g.param1 != PATH_GUARD) continue;
        if (!friendly[i]["path"].is_string() || friendly[i]["path"].get<std::string>() != names[i + 1])
            continue;
        // A post that others use as well needs to keep its name, because the generated guard point
        // would be called something else.
        if (referrers[names[i + 1]] != 1) continue;
        // Compared as bits because the compiler copies the human's position and angle unchanged
        // into the guard point; any difference would be lost by folding.
        if (std::memcmp(&h.pos, &g.pos, sizeof h.pos) != 0 ||
            std::bit_cast<uint32_t>(h.angle) != std::bit_cast<uint32_t>(g.angle))
            continue;
        // The generated guard refers to itself, so a post that leads elsewhere is kept.
        if (g.param2 != self_value(g.point_id)) continue;
        friendly[i].erase("path");
        removed[i + 1] = true;
    }
    // References of a point to itself are the default.
    for (size_t i = 0; i < n; ++i) {
        Json& e = friendly[i];
        const Point& p = pts[i];
        const int self = self_value(p.point_id);
        // With id 5 and a param2 of 5, "next" can go. If an earlier point also holds id 5, the key
        // names that earlier point instead and is kept.
        if (p.point_type == POINT_PATH && e.contains("next") && p.param2 == self &&
            find_id(self) == static_cast<int>(i))
            e.erase("next");
        if (p.point_type >= 10 && p.point_type <= 19) {
            // For a chain start with id 156 the value for itself is -1, so a stored -1 is dropped
            // here and comes back from self_value when compiling.
            if (p.param1 == self) e.erase("target");
            if (p.param2 == self) e.erase("next");
        }
    }
    Json friendly_points = Json::array();
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) friendly_points.push_back(friendly[i]);

    // Made from the points as read, not from the input bytes, so trailing data or a wrong count in
    // the header does not make the comparison fail.
    const std::vector<uint8_t> want = mission_bytes(m);
    for (const Json* points : {&friendly_points, &explicit_points}) {
        Json src = Json::object();
        src["points"] = *points;
        // The trial has its own report: a friendly form that fails is expected now and then and
        // must not show up as an error of the caller's file.
        Report quiet;
        CompiledMission again;
        if (compile_mission(src, again, quiet) && mission_bytes(again) == want) return src;
        // With this environment variable set, a form that did not match is printed with its
        // messages, to see which removal rule went wrong.
        if (std::getenv("KORVANE_MAPC_DEBUG") != nullptr) {
            std::fprintf(stderr, "%s\n", src.dump().c_str());
            for (const auto& l : quiet.lines()) std::fprintf(stderr, "  %s\n", l.c_str());
        }
    }
    // Neither form matched. The explicit one is still returned, so the caller has to check the
    // report to know that it is not an exact copy.
    r.error("mission", "the decompiled source does not compile back to the same bytes");
    Json src = Json::object();
    src["points"] = explicit_points;
    return src;
}

}  // namespace korvane::mapc
