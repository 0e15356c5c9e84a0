// DirectX .x meshes. One lexer turns the text and the binary encodings into the same stream of
// tokens (names, strings, numbers, braces); the parser reads the objects the game's meshes use
// (Frame, FrameTransformMatrix, Mesh, MeshNormals, MeshTextureCoords, MeshMaterialList,
// Material, TextureFilename) and skips every other object and template. Counts in the file are
// claims: each is checked against the bytes left before anything is read or kept for it.
//
// Sections, each opening with a "// ---- " line (grep for it):
//   Lexer                     text and binary tokens, one stream
//   What the parser collects  frames, their matrices and the raw meshes
//   Parser                    the objects the game's meshes use; the rest is skipped
//   MSZIP                     the compressed encodings, unpacked to text or binary first
//   Flattening                every mesh of every frame into one list of world-space vertices
//   Decoding                  a mesh's counts, the pack's triangle budget, and decode_x_mesh:
//                             the header, then the above in turn
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/assets/byte_reader.h"
#include "platform/assets/mesh.h"

namespace korvane {
namespace {

// The whole of [first, last) as a number, or false.
bool read_double(const char* first, const char* last, double& d) {
#if defined(__EMSCRIPTEN__)
    // The C++ library of the web build reads no floating-point number with from_chars; strtod
    // reads the same text in the C locale a page always has, once the forms from_chars refuses
    // (space, hexadecimal) are refused first.
    char text[64];
    // strtod needs a terminated string and the token is a view into the file, so the text is
    // copied first. Anything that would not fit with its terminator is refused, not cut.
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof text) return false;
    std::memcpy(text, first, n);
    text[n] = '\0';
    for (size_t i = 0; i < n; ++i)
        if (text[i] == 'x' || text[i] == 'X' || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
            text[i] == '\r')
            return false;
    char* end = nullptr;
    d = std::strtod(text, &end);
    return end == text + n;
#else
    auto [ptr, ec] = std::from_chars(first, last, d);
    // Stopping early counts as failure, so "1.5abc" is no number even though it begins with one.
    return ec == std::errc() && ptr == last;
#endif
}

constexpr size_t X_HEADER_SIZE = 16;
constexpr size_t MSZIP_BLOCK_MAX = 32768;

DecodeResult fail(const std::string& why) {
    return DecodeResult::failure(".x: " + why);
}

// Folds ASCII letters only, so the result does not depend on the locale. It is used for object
// type names; material names are compared exactly.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// ---- Lexer -------------------------------------------------------------------------------

enum class Tok { End, Error, Name, String, Int, Float, Guid, OBrace, CBrace, Template, Other };

// text is a view into the bytes being read, not a copy. It stays valid while later tokens are
// read, but whatever must outlive those bytes has to be copied into a string. An Int fills f as
// well, so a reader of floats takes "1" as readily as "1.0".
struct Token {
    Tok kind = Tok::End;
    std::string_view text;  // Name and String
    int64_t i = 0;          // Int
    double f = 0;           // Float (and Int, as a float)
};

class Lexer {
   public:
    Lexer(const uint8_t* data, size_t size, bool binary, bool doubles)
        : in_(data, size), data_(data), binary_(binary), doubles_(doubles) {}

    // At most this many values are left: each takes a byte or more in text, four or more in
    // binary.
    size_t remaining() const { return in_.remaining() / (binary_ ? 4 : 1); }
    const std::string& error() const { return error_; }

    Token next() { return binary_ ? next_binary() : next_text(); }

   private:
    // Only makes the Error token and keeps the reason; the parser fetches the reason through the
    // public error() when it meets the token.
    Token error(const std::string& why) {
        error_ = why;
        Token t;
        t.kind = Tok::Error;
        return t;
    }

    // Commas and semicolons count as blank space, so the parser never sees the separators of the
    // text form. The binary reader skips its comma and semicolon tokens to match.
    static bool is_space(uint8_t c) { return c <= ' ' || c == ',' || c == ';'; }
    static bool is_delimiter(uint8_t c) {
        return is_space(c) || c == '{' || c == '}' || c == '<' || c == '>' || c == '"' || c == '[' ||
               c == ']' || c == '(' || c == ')';
    }

    Token next_text() {
        const size_t size = in_.size();
        size_t p = in_.pos();
        // Blank space and comments can alternate any number of times, so after a comment the loop
        // goes back to skipping space until a token or the end is reached.
        for (;;) {
            while (p < size && is_space(data_[p])) ++p;
            if (p < size && (data_[p] == '#' || (data_[p] == '/' && p + 1 < size && data_[p + 1] == '/'))) {
                while (p < size && data_[p] != '\n') ++p;
                continue;
            }
            break;
        }
        Token t;
        if (p >= size) {
            in_.seek(size);
            return t;
        }
        const uint8_t c = data_[p];
        if (c == '{' || c == '}') {
            in_.seek(p + 1);
            t.kind = c == '{' ? Tok::OBrace : Tok::CBrace;
            return t;
        }
        if (c == '<' || c == '"') {
            const uint8_t close = c == '<' ? '>' : '"';
            size_t e = p + 1;
            while (e < size && data_[e] != close) ++e;
            // A missing closing mark is an error rather than a token that runs to the end of the
            // file.
            if (e >= size) return error(c == '<' ? "file ends inside a GUID" : "file ends inside a string");
            t.kind = c == '<' ? Tok::Guid : Tok::String;
            t.text = std::string_view(reinterpret_cast<const char*>(data_ + p + 1), e - p - 1);
            in_.seek(e + 1);
            return t;
        }
        // What is left here is a bracket, a parenthesis or a stray '>'. It is consumed one
        // character at a time, which also guarantees that the word read below has at least one
        // character.
        if (is_delimiter(c)) {
            in_.seek(p + 1);
            t.kind = Tok::Other;
            return t;
        }
        size_t e = p;
        while (e < size && !is_delimiter(data_[e])) ++e;
        in_.seek(e);
        const std::string_view word(reinterpret_cast<const char*>(data_ + p), e - p);
        // Tested before anything else because a template's body declares types and would otherwise
        // be read as objects.
        if (word == "template") {
            t.kind = Tok::Template;
            return t;
        }
        // A word that does not read as a number in full becomes a name, so names may begin with a
        // digit.
        if (parse_number(word, t)) return t;
        t.kind = Tok::Name;
        t.text = word;
        return t;
    }

    // Fills the token only on success, so the caller can go on to use it as a Name. "-12" gives an
    // Int, "1.5" a Float, while "-" and "." are refused. The caller guarantees a word that is not
    // empty.
    static bool parse_number(std::string_view w, Token& t) {
        size_t start = 0;
        if (w[0] == '+' || w[0] == '-') start = 1;
        if (start >= w.size()) return false;
        const bool first_ok =
            (w[start] >= '0' && w[start] <= '9') || (w[start] == '.' && start + 1 < w.size());
        if (!first_ok) return false;
        bool integral = true;
        for (size_t i = start; i < w.size(); ++i) {
            if (w[i] < '0' || w[i] > '9') integral = false;
        }
        // from_chars does not accept a leading plus sign, so it is stepped over; a minus is left
        // in place for it.
        const char* first = w.data() + (w[0] == '+' ? 1 : 0);
        const char* last = w.data() + w.size();
        // Any 18 digits fit in 64 signed bits, so the conversion cannot overflow. A longer run of
        // digits is read as a Float, which read_count then refuses.
        if (integral && w.size() - start <= 18) {
            int64_t v = 0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last) return false;
            t.kind = Tok::Int;
            t.i = v;
            t.f = static_cast<double>(v);
            return true;
        }
        double d = 0;
        if (!read_double(first, last, d)) return false;
        t.kind = Tok::Float;
        t.f = d;
        return true;
    }

    Token next_binary() {
        Token t;
        // Values of an open list are handed out one per call, so the parser need not know how a
        // writer grouped its numbers: one integer list may hold a count and all the indices after
        // it. The reads are not checked here because the whole list was measured against the file
        // when it was opened.
        if (list_left_ > 0) {
            --list_left_;
            if (list_floats_) {
                t.kind = Tok::Float;
                if (doubles_) {
                    in_.f64(t.f);
                } else {
                    float v = 0;
                    in_.f32(v);
                    t.f = static_cast<double>(v);
                }
            } else {
                uint32_t v = 0;
                in_.u32(v);
                t.kind = Tok::Int;
                t.i = v;
                t.f = v;
            }
            return t;
        }
        for (;;) {
            // Running out exactly between tokens is the normal end of the file; running out inside
            // one is an error.
            if (in_.at_end()) return t;
            uint16_t token = 0;
            if (!in_.u16(token)) return error("file ends inside a token");
            switch (token) {
                case 1:    // name
                case 2: {  // string
                    uint32_t count = 0;
                    if (!in_.u32(count) || count > in_.remaining())
                        return error("name or string runs past the end of the file");
                    t.kind = token == 1 ? Tok::Name : Tok::String;
                    t.text = std::string_view(reinterpret_cast<const char*>(in_.here()), count);
                    in_.skip(count);
                    // A string is followed by a two-byte separator token. It is consumed with the
                    // string and its value is not looked at.
                    if (token == 2) {
                        uint16_t terminator = 0;
                        if (!in_.u16(terminator)) return error("file ends after a string");
                    }
                    return t;
                }
                case 3: {  // integer
                    uint32_t v = 0;
                    if (!in_.u32(v)) return error("file ends inside an integer");
                    t.kind = Tok::Int;
                    t.i = v;
                    t.f = static_cast<double>(v);
                    return t;
                }
                case 5:  // GUID
                    if (!in_.skip(16)) return error("file ends inside a GUID");
                    t.kind = Tok::Guid;
                    return t;
                case 6:    // integer list
                case 7: {  // float list
                    uint32_t count = 0;
                    if (!in_.u32(count)) return error("file ends inside a list");
                    const size_t element = token == 6 ? 4 : (doubles_ ? 8 : 4);
                    // Dividing what is left, instead of multiplying the count, keeps the
                    // comparison free of overflow. With 64-bit floats, 100 bytes left allow 12
                    // values.
                    if (count > in_.remaining() / element)
                        return error("list of " + std::to_string(count) +
                                     " values runs past the end of the file");
                    // An empty list yields no value, so reading moves on to the next token.
                    // Without this the call below would not find a list open.
                    if (count == 0) continue;
                    list_left_ = count;
                    list_floats_ = token == 7;
                    // list_left_ is now above zero, so this call takes the list branch at once and
                    // goes no deeper.
                    return next_binary();
                }
                case 10:
                    t.kind = Tok::OBrace;
                    return t;
                case 11:
                    t.kind = Tok::CBrace;
                    return t;
                case 19:  // comma
                case 20:  // semicolon
                    continue;
                case 31:
                    t.kind = Tok::Template;
                    return t;
                default:
                    // These are known tokens that the parser has no use for. They are passed on as
                    // Other so that skipping over a template does not stop at them; a number
                    // outside the known set ends the reading.
                    if ((token >= 12 && token <= 18) || (token >= 40 && token <= 53)) {
                        t.kind = Tok::Other;
                        return t;
                    }
                    return error("unknown binary token " + std::to_string(token));
            }
        }
    }

    ByteReader in_;
    const uint8_t* data_;
    bool binary_;
    bool doubles_;
    // Values of the current list not handed out yet; list_floats_ tells whether they are floats or
    // integers.
    size_t list_left_ = 0;
    bool list_floats_ = false;
    std::string error_;
};

// ---- What the parser collects --------------------------------------------------------------

struct Matrix {
    // Rows one after another, the identity by default. Vectors are rows, so the translation sits
    // in m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// a x b for row vectors: a vector is transformed by a first, then by b.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = s;
        }
    }
    return r;
}

struct FrameNode {
    Matrix local;
    // Index into Parser::frames, or -1 for a frame at the top level. It is smaller than the
    // frame's own index, because a frame is added before its children are read.
    int parent = -1;
};

// One mesh as the file gives it, still in its frame's space and with faces of any number of
// corners. flatten turns these into triangles.
struct RawMesh {
    // Index into Parser::frames, or -1 for a mesh outside any frame, which is then left
    // untransformed.
    int frame = -1;
    std::vector<float> positions;        // 3 per vertex
    std::vector<uint32_t> face_sizes;    // corners per face
    std::vector<uint32_t> face_indices;  // all faces' corners, in order
    bool has_normals = false;
    std::vector<float> normals;                 // 3 per normal
    std::vector<uint32_t> normal_face_indices;  // the same layout as face_indices
    bool has_uvs = false;
    std::vector<float> uvs;  // 2 per vertex
    bool has_materials = false;
    std::vector<MeshMaterial> materials;
    std::vector<uint32_t> face_materials;  // one per face
};

// ---- Parser ----------------------------------------------------------------------------------

class Parser {
   public:
    explicit Parser(Lexer& lex) : lex_(lex) {}

    std::vector<FrameNode> frames;
    std::vector<RawMesh> meshes;

    // Reads top-level objects until the file ends. Frames and meshes gather in the two public
    // vectors, which are complete only when this returns true.
    bool parse_file() {
        for (;;) {
            const Token t = lex_.next();
            switch (t.kind) {
                case Tok::End:
                    return true;
                case Tok::Error:
                    return lexer_failed();
                case Tok::Template:
                    if (!skip_template()) return false;
                    break;
                case Tok::Name:
                    if (!parse_object(t.text, -1, 0)) return false;
                    break;
                case Tok::OBrace:
                    if (!skip_block()) return false;
                    break;
                case Tok::CBrace:
                    return failed("unmatched }");
                default:
                    break;  // stray separators and values between objects
            }
        }
    }

    const std::string& error() const { return error_; }

   private:
    // Keeps the first reason, which lies closest to the cause, and returns false so that callers
    // can fail in one statement.
    bool failed(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    bool lexer_failed() { return failed(lex_.error()); }

    // Consumes tokens up to and including the } that closes the block just opened.
    bool skip_block() {
        // Counts braces in a loop instead of recursing, so an object that is skipped may nest to
        // any depth without using the stack. The opening brace must already be consumed, hence the
        // start at 1.
        int depth = 1;
        while (depth > 0) {
            const Token t = lex_.next();
            if (t.kind == Tok::OBrace) ++depth;
            if (t.kind == Tok::CBrace) --depth;
            if (t.kind == Tok::End) return failed("file ends inside an object");
            if (t.kind == Tok::Error) return lexer_failed();
        }
        return true;
    }

    bool skip_template() {
        for (;;) {
            const Token t = lex_.next();
            if (t.kind == Tok::OBrace) return skip_block();
            if (t.kind == Tok::End) return failed("file ends inside a template");
            if (t.kind == Tok::Error) return lexer_failed();
        }
    }

    // What next_child found between the children of the object being read.
    enum class Next { CHILD, REFERENCE, CLOSED, FAILED };

    // Reads on to the next child of the object being read: a named one (CHILD, its token in `t`),
    // with `references` a {reference} just opened (REFERENCE), or the object's } (CLOSED).
    // Templates, stray values and, without `references`, {references} are passed over: an object
    // named elsewhere is not followed. `inside` names the object for the file ending first.
    Next next_child(Token& t, const char* inside, bool references = false) {
        for (;;) {
            // A child's token is handed back before its name and brace are read, so after CHILD
            // the caller has to open the object itself. After REFERENCE the brace is already
            // consumed. FAILED means the reason is already recorded.
            t = lex_.next();
            switch (t.kind) {
                case Tok::CBrace:
                    return Next::CLOSED;
                case Tok::End:
                    failed(std::string("file ends inside a ") + inside);
                    return Next::FAILED;
                case Tok::Error:
                    lexer_failed();
                    return Next::FAILED;
                case Tok::Template:
                    if (!skip_template()) return Next::FAILED;
                    break;
                case Tok::OBrace:
                    if (references) return Next::REFERENCE;
                    if (!skip_block()) return Next::FAILED;
                    break;
                case Tok::Name:
                    return Next::CHILD;
                default:
                    break;
            }
        }
    }

    // A named child's header, within the nesting the loader accepts.
    bool open_child(std::string_view type, int depth, std::string_view* name = nullptr) {
        // parse_object tests the depth of the objects it opens itself; this covers children that
        // are read without going through it.
        if (depth + 1 > MAX_X_NESTING) return failed("objects nested too deep");
        return open_object(type, name);
    }

    // The part of an object before its data: [name] [GUID] {
    bool open_object(const std::string_view type, std::string_view* name = nullptr) {
        Token t = lex_.next();
        if (t.kind == Tok::Name) {
            if (name) *name = t.text;
            t = lex_.next();
        }
        if (t.kind == Tok::Guid) t = lex_.next();
        if (t.kind == Tok::Error) return lexer_failed();
        if (t.kind != Tok::OBrace) return failed("expected { after " + std::string(type));
        return true;
    }

    bool read_count(uint32_t& v, const char* what) {
        const Token t = lex_.next();
        if (t.kind == Tok::Error) return lexer_failed();
        // A Float is refused even when its value is whole, so "3.0" is no count. The range test
        // makes the narrowing below exact.
        if (t.kind != Tok::Int || t.i < 0 || t.i > 0xFFFFFFFFll)
            return failed(std::string("expected ") + what);
        v = static_cast<uint32_t>(t.i);
        return true;
    }

    bool read_float(float& v, const char* what) {
        const Token t = lex_.next();
        if (t.kind == Tok::Error) return lexer_failed();
        if (t.kind != Tok::Int && t.kind != Tok::Float) return failed(std::string("expected ") + what);
        v = static_cast<float>(t.f);
        return true;
    }

    bool read_floats(std::vector<float>& out, size_t count, const char* what) {
        // Allocates for the whole count at once, so callers must have put the count through
        // check_count first.
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (!read_float(out[i], what)) return false;
        }
        return true;
    }

    // What the whole file makes the loader keep, against its limit.
    bool keep(size_t& total, size_t more, size_t limit, const char* what) {
        // total never exceeds limit, so the subtraction cannot wrap, and comparing against the
        // room left avoids adding two large numbers. With a limit of 65,536 and 60,000 kept, 5,536
        // more pass and 5,537 do not.
        if (more > limit - total) {
            return failed("more " + std::string(what) + " in the file than the loader accepts (" +
                          std::to_string(limit) + ")");
        }
        total += more;
        return true;
    }

    // A count of items that each take at least `values` numbers must fit in what is left.
    bool check_count(uint32_t count, size_t values, size_t limit, const char* what) {
        if (count > limit) {
            return failed(std::string(what) + " count " + std::to_string(count) +
                          " is larger than the loader accepts");
        }
        // remaining() gives the most values the rest could hold, so this is a necessary condition
        // and not proof that the values are there; reading them still checks each one. In text
        // with 2,500 bytes left, 1,000 vertices of 3 values are refused before any memory is taken
        // for them.
        if (static_cast<uint64_t>(count) * values > lex_.remaining()) {
            return failed(std::string(what) + " count " + std::to_string(count) +
                          " is larger than the file holds");
        }
        return true;
    }

    // A named material, for the {references} after it; a later one of the same name replaces it.
    bool keep_named(std::string_view name, MeshMaterial&& m) {
        // Nothing can refer to a material without a name, so it is dropped without counting as a
        // failure.
        if (name.empty()) return true;
        if (name.size() > MAX_X_NAME_BYTES)
            return failed("material name longer than " + std::to_string(MAX_X_NAME_BYTES) + " bytes");
        // The lookup comes before the limit, so replacing a material still works when the table is
        // full.
        auto found = named_materials_.find(name);
        if (found != named_materials_.end()) {
            found->second = std::move(m);
            return true;
        }
        if (named_materials_.size() >= MAX_X_NAMED_MATERIALS)
            return failed("more than " + std::to_string(MAX_X_NAMED_MATERIALS) + " named materials");
        named_materials_.emplace(std::string(name), std::move(m));
        return true;
    }

    // Called for objects at the top level and inside frames. Types other than the three below are
    // skipped with all they contain, so a mesh inside an unknown object is not loaded.
    bool parse_object(std::string_view type, int frame, int depth) {
        if (depth > MAX_X_NESTING)
            return failed("objects nested deeper than " + std::to_string(MAX_X_NESTING));
        std::string_view name;
        if (!open_object(type, &name)) return false;
        if (iequals(type, "Frame")) return parse_frame(frame, depth);
        if (iequals(type, "Mesh")) return parse_mesh(frame, depth);
        if (iequals(type, "Material")) {
            MeshMaterial m;
            if (!parse_material(m, depth)) return false;
            return keep_named(name, std::move(m));
        }
        return skip_block();
    }

    bool parse_frame(int parent, int depth) {
        if (frames.size() >= MAX_X_FRAMES)
            return failed("more than " + std::to_string(MAX_X_FRAMES) + " frames");
        // The frame is remembered by index and not by reference: reading its children adds to the
        // same vector, which may move its elements.
        const int me = static_cast<int>(frames.size());
        frames.push_back(FrameNode{Matrix{}, parent});
        for (;;) {
            Token t;
            const Next next = next_child(t, "Frame");
            if (next == Next::CLOSED) return true;
            if (next == Next::FAILED) return false;
            if (iequals(t.text, "FrameTransformMatrix")) {
                if (!open_object(t.text)) return false;
                Matrix m;
                for (float& v : m.m) {
                    if (!read_float(v, "a matrix value")) return false;
                }
                // Stored only once all 16 values are read. If a frame holds several of these
                // objects, the last one counts.
                frames[static_cast<size_t>(me)].local = m;
                // Takes the closing brace, along with anything that stands between the last value
                // and it.
                if (!skip_block()) return false;
            } else if (!parse_object(t.text, me, depth + 1)) {
                return false;
            }
        }
    }

    // nFaces faces, each a corner count and that many indices below `limit`.
    bool read_faces(uint32_t face_count, uint32_t limit, std::vector<uint32_t>& sizes,
                    std::vector<uint32_t>& indices, size_t& corners_kept, const char* what) {
        // Reserving up front is affordable because both callers have already bounded face_count.
        sizes.reserve(face_count);
        for (uint32_t f = 0; f < face_count; ++f) {
            uint32_t n = 0;
            if (!read_count(n, "a face's corner count")) return false;
            // With at least 3 corners a face always yields a triangle, n - 2 of them, so flatten
            // needs no case for points or lines.
            if (n < 3)
                return failed(std::string(what) + " face " + std::to_string(f) + " has fewer than 3 corners");
            // A corner count is a claim like any other. It is tested before the total is raised
            // and before any index is read.
            if (n > lex_.remaining())
                return failed(std::string(what) + " face " + std::to_string(f) +
                              " runs past the end of the file");
            if (!keep(corners_kept, n, MAX_MESH_FACE_CORNERS, "face corners")) return false;
            sizes.push_back(n);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t index = 0;
                if (!read_count(index, "a face index")) return false;
                if (index >= limit) {
                    return failed(std::string(what) + " face " + std::to_string(f) + " uses index " +
                                  std::to_string(index) + " of " + std::to_string(limit));
                }
                indices.push_back(index);
            }
        }
        return true;
    }

    // The vertices and faces come first in a fixed order, then the optional children in any order.
    // The mesh is built in a local and added only when all of it has been read.
    bool parse_mesh(int frame, int depth) {
        if (meshes.size() >= MAX_X_MESHES)
            return failed("more than " + std::to_string(MAX_X_MESHES) + " meshes");
        RawMesh m;
        m.frame = frame;
        uint32_t vertex_count = 0, face_count = 0;
        if (!read_count(vertex_count, "the vertex count")) return false;
        // The claim is checked against the file first and then against the total for all meshes,
        // and only then is memory taken for three coordinates a vertex.
        if (!check_count(vertex_count, 3, MAX_MESH_VERTICES, "vertex")) return false;
        if (!keep(vertices_kept_, vertex_count, MAX_MESH_VERTICES, "vertices")) return false;
        if (!read_floats(m.positions, size_t{vertex_count} * 3, "a vertex coordinate")) return false;
        if (!read_count(face_count, "the face count")) return false;
        // A face takes at least 4 numbers, its corner count and three indices. As each face gives
        // a triangle or more, the triangle limit also bounds the faces.
        if (!check_count(face_count, 4, MAX_MESH_TRIANGLES, "face")) return false;
        if (!read_faces(face_count, vertex_count, m.face_sizes, m.face_indices, corners_kept_, "mesh"))
            return false;

        for (;;) {
            Token t;
            const Next next = next_child(t, "Mesh");
            if (next == Next::CLOSED) break;
            if (next == Next::FAILED) return false;
            // Every child is opened here, so the readers below start at its first value and must
            // consume its closing brace.
            if (!open_child(t.text, depth)) return false;
            bool ok = true;
            if (iequals(t.text, "MeshNormals")) {
                ok = parse_normals(m, face_count);
            } else if (iequals(t.text, "MeshTextureCoords")) {
                ok = parse_uvs(m, vertex_count);
            } else if (iequals(t.text, "MeshMaterialList")) {
                ok = parse_material_list(m, face_count, depth + 1);
            } else {
                ok = skip_block();
            }
            if (!ok) return false;
        }
        // Each material becomes a subset of the merged mesh; a mesh without any brings one.
        if (!keep(subsets_kept_, m.has_materials ? m.materials.size() : 1, MAX_MESH_SUBSETS, "materials"))
            return false;
        meshes.push_back(std::move(m));
        return true;
    }

    bool parse_normals(RawMesh& m, uint32_t face_count) {
        uint32_t normal_count = 0, normal_faces = 0;
        if (!read_count(normal_count, "the normal count")) return false;
        if (!check_count(normal_count, 3, MAX_MESH_VERTICES, "normal")) return false;
        // Normals and their face corners have totals of their own, so they do not use up the room
        // for positions.
        if (!keep(normals_kept_, normal_count, MAX_MESH_VERTICES, "normals")) return false;
        if (!read_floats(m.normals, size_t{normal_count} * 3, "a normal coordinate")) return false;
        if (!read_count(normal_faces, "the normal face count")) return false;
        if (normal_faces != face_count) {
            return failed("MeshNormals lists " + std::to_string(normal_faces) + " faces, the mesh " +
                          std::to_string(face_count));
        }
        std::vector<uint32_t> sizes;
        if (!read_faces(normal_faces, normal_count, sizes, m.normal_face_indices, normal_corners_kept_,
                        "MeshNormals"))
            return false;
        if (sizes != m.face_sizes) return failed("MeshNormals faces do not match the mesh faces");
        m.has_normals = true;
        return skip_block();
    }

    bool parse_uvs(RawMesh& m, uint32_t vertex_count) {
        uint32_t count = 0;
        if (!read_count(count, "the texture coordinate count")) return false;
        // Texture coordinates belong to vertices by position in the list, so each vertex needs an
        // entry. Surplus entries are read and then cut off, which leaves what is kept bounded by
        // the vertices already counted.
        if (count < vertex_count) {
            return failed("MeshTextureCoords has " + std::to_string(count) + " entries for " +
                          std::to_string(vertex_count) + " vertices");
        }
        if (!check_count(count, 2, MAX_MESH_VERTICES, "texture coordinate")) return false;
        if (!read_floats(m.uvs, size_t{count} * 2, "a texture coordinate")) return false;
        m.uvs.resize(size_t{vertex_count} * 2);
        m.has_uvs = true;
        return skip_block();
    }

    // Reads the two counts, one material index for each listed face, then the materials, written
    // out or named by reference. The results are built in locals and moved into the mesh at the
    // end, once every face has a valid material.
    bool parse_material_list(RawMesh& m, uint32_t face_count, int depth) {
        uint32_t material_count = 0, index_count = 0;
        if (!read_count(material_count, "the material count")) return false;
        if (!read_count(index_count, "the face index count")) return false;
        if (material_count > MAX_MESH_MATERIALS) {
            return failed("material count " + std::to_string(material_count) +
                          " is larger than the loader accepts (" + std::to_string(MAX_MESH_MATERIALS) + ")");
        }
        if (!check_count(index_count, 1, MAX_MESH_TRIANGLES, "material face index")) return false;
        std::vector<uint32_t> indices(index_count);
        for (uint32_t& i : indices) {
            if (!read_count(i, "a material index")) return false;
        }
        std::vector<MeshMaterial> materials;
        for (;;) {
            Token t;
            const Next next = next_child(t, "MeshMaterialList", true);
            if (next == Next::CLOSED) break;
            if (next == Next::FAILED) return false;
            if (next == Next::REFERENCE) {  // a reference to a Material defined before
                std::string_view name;
                const Token r = lex_.next();
                if (r.kind == Tok::Name) name = r.text;
                if (r.kind == Tok::Error) return lexer_failed();
                // When the token read was not the closing brace, the rest of the reference up to
                // that brace is passed over.
                if (r.kind != Tok::CBrace && !skip_block()) return false;
                // Entries past the claimed count are dropped below: none is copied for them.
                if (materials.size() >= material_count) continue;
                auto found = named_materials_.find(name);
                // A name not defined earlier in the file gives the default material instead of a
                // failure, and the entry still takes its place so that later indices keep their
                // meaning.
                materials.push_back(found != named_materials_.end() ? found->second : MeshMaterial{});
                continue;
            }
            std::string_view name;
            if (!open_child(t.text, depth, &name)) return false;
            if (iequals(t.text, "Material")) {
                MeshMaterial mat;
                if (!parse_material(mat, depth + 1)) return false;
                // Copied here because the next line moves the same material into the table of
                // names. Materials past the claimed count are still kept by name, for lists that
                // come later.
                if (materials.size() < material_count) materials.push_back(mat);
                if (!keep_named(name, std::move(mat))) return false;
            } else if (!skip_block()) {
                return false;
            }
        }
        // has_materials stays false, so the face indices read above are never used or tested.
        if (material_count == 0) return true;  // no materials: the mesh keeps its default one
        // When the list holds fewer materials than it claims, the rest are default ones, so each
        // index below the claimed count has a material.
        materials.resize(material_count);
        m.face_materials.resize(face_count);
        for (uint32_t f = 0; f < face_count; ++f) {
            // Faces past the list take its last entry.
            const uint32_t index =
                f < index_count ? indices[f] : (index_count ? indices[index_count - 1] : 0);
            if (index >= material_count) {
                return failed("face " + std::to_string(f) + " uses material " + std::to_string(index) +
                              " of " + std::to_string(material_count));
            }
            // Each stored index is below the number of materials, which lets flatten pick the
            // subset without a check.
            m.face_materials[f] = index;
        }
        m.materials = std::move(materials);
        m.has_materials = true;
        return true;
    }

    // Eleven numbers in a fixed order, then optional children up to the closing brace, which is
    // consumed here. Only TextureFilename is used; if it occurs more than once the last one
    // counts.
    bool parse_material(MeshMaterial& mat, int depth) {
        for (float& v : mat.diffuse) {
            if (!read_float(v, "a material colour")) return false;
        }
        if (!read_float(mat.power, "the material power")) return false;
        for (float& v : mat.specular) {
            if (!read_float(v, "a material colour")) return false;
        }
        for (float& v : mat.emissive) {
            if (!read_float(v, "a material colour")) return false;
        }
        for (;;) {
            const Token t = lex_.next();
            if (t.kind == Tok::CBrace) return true;
            if (t.kind == Tok::End) return failed("file ends inside a Material");
            if (t.kind == Tok::Error) return lexer_failed();
            if (t.kind == Tok::OBrace) {
                if (!skip_block()) return false;
                continue;
            }
            // Stray values, separators and templates' marks between children are ignored.
            if (t.kind != Tok::Name) continue;
            if (!open_child(t.text, depth)) return false;
            if (iequals(t.text, "TextureFilename")) {
                const Token s = lex_.next();
                if (s.kind == Tok::Error) return lexer_failed();
                if (s.kind != Tok::String) return failed("expected the texture file name");
                // The length is tested before the copy is made, since every subset using this
                // material later holds a copy of its own.
                if (s.text.size() > MAX_X_NAME_BYTES)
                    return failed("texture file name longer than " + std::to_string(MAX_X_NAME_BYTES) +
                                  " bytes");
                mat.texture_file = std::string(s.text);
            }
            if (!skip_block()) return false;
        }
    }

    Lexer& lex_;
    std::string error_;
    // std::less<> lets find take the string_view from the file directly; a string is built only
    // when a new name is stored.
    std::map<std::string, MeshMaterial, std::less<>> named_materials_;
    // Running totals over all meshes of the file, raised through keep(). Limits on one mesh alone
    // would let many meshes add up to far more.
    size_t vertices_kept_ = 0, normals_kept_ = 0, corners_kept_ = 0, normal_corners_kept_ = 0;
    size_t subsets_kept_ = 0;
};

// ---- MSZIP -----------------------------------------------------------------------------------

// Blocks of at most 32 KB, each "CK" and a deflate stream that may refer back into the block
// before it; the unpacked bytes follow the 16-byte header as if the file were not compressed.
DecodeResult unpack_mszip(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    ByteReader in(data, size);
    uint32_t final_size = 0;
    if (!in.u32(final_size)) return fail("file ends inside the compressed size");
    // The claimed size counts the 16-byte header too. A smaller value is refused first, as the
    // subtraction would otherwise wrap to a huge number.
    if (final_size < X_HEADER_SIZE || final_size - X_HEADER_SIZE > MAX_X_FILE_BYTES) {
        return fail("compressed file claims " + std::to_string(final_size) + " bytes unpacked");
    }
    const size_t expected = final_size - X_HEADER_SIZE;
    out.clear();
    // The output grows by one block at a time, so memory follows the blocks actually present and
    // not the size claimed up front. A file claiming 50,016 bytes unpacks to 50,000, for instance
    // a block of 32,768 and one of 17,232.
    while (out.size() < expected) {
        uint16_t unpacked = 0, packed = 0;
        if (!in.u16(unpacked) || !in.u16(packed)) return fail("file ends inside a compressed block header");
        // A block of zero bytes would make no progress, and one larger than what is still missing
        // would overshoot the claimed size.
        if (unpacked == 0 || unpacked > MSZIP_BLOCK_MAX || unpacked > expected - out.size()) {
            return fail("compressed block of " + std::to_string(unpacked) + " bytes");
        }
        // The packed size includes the two mark bytes, so it must be at least 2 for the mark to be
        // read and for the subtraction below.
        if (packed < 2 || packed > in.remaining())
            return fail("compressed block runs past the end of the file");
        if (in.here()[0] != 'C' || in.here()[1] != 'K')
            return fail("compressed block without its \"CK\" mark");
        const uint8_t* block = in.here() + 2;
        const size_t block_size = packed - 2u;
        in.skip(packed);

        z_stream zs{};
        // Negative window bits tell zlib to expect a raw deflate stream, without the zlib header
        // and checksum.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return fail("zlib would not start");
        const size_t start = out.size();
        // Each block is a stream of its own but may copy from output made before it, so zlib is
        // given up to the last 32 KB. It takes its own copy of them, which is why the resize below
        // may move the buffer.
        if (start > 0) {
            const size_t dict = std::min<size_t>(start, MSZIP_BLOCK_MAX);
            inflateSetDictionary(&zs, out.data() + start - dict, static_cast<uInt>(dict));
        }
        out.resize(start + unpacked);
        zs.next_in = const_cast<Bytef*>(block);
        zs.avail_in = static_cast<uInt>(block_size);
        zs.next_out = out.data() + start;
        zs.avail_out = unpacked;
        const int rc = inflate(&zs, Z_FINISH);
        // The number of bytes produced decides. zlib may report Z_BUF_ERROR when the output is
        // full before it has seen the end of the stream; that is accepted if the block gave
        // exactly its size.
        const size_t produced = unpacked - zs.avail_out;
        inflateEnd(&zs);
        if ((rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR) || produced != unpacked) {
            out.clear();
            return fail("compressed block does not unpack to its " + std::to_string(unpacked) + " bytes");
        }
    }
    return DecodeResult::success();
}

// ---- Flattening --------------------------------------------------------------------------

void transform_point(const Matrix& w, const float* p, MeshVertex& v) {
    const float x = p[0], y = p[1], z = p[2];
    float rx = x * w.m[0] + y * w.m[4] + z * w.m[8] + w.m[12];
    float ry = x * w.m[1] + y * w.m[5] + z * w.m[9] + w.m[13];
    float rz = x * w.m[2] + y * w.m[6] + z * w.m[10] + w.m[14];
    const float rw = x * w.m[3] + y * w.m[7] + z * w.m[11] + w.m[15];
    // An ordinary frame matrix has 0, 0, 0, 1 as its last column and gives w = 1, so nothing is
    // divided. A w of 0 is left alone to avoid dividing by zero.
    if (rw != 0 && rw != 1) {
        rx /= rw;
        ry /= rw;
        rz /= rw;
    }
    v.x = rx;
    v.y = ry;
    v.z = rz;
}

// Normals go through the inverse transpose of the matrix's 3 x 3 part (the part itself when it
// has no inverse), then back to unit length.
struct NormalTransform {
    float n[9];

    // A plain transform would tilt normals under uneven scaling. For a scale of 2 along x the
    // cofactors are 1, 2, 2 on the diagonal and det is 2, so n is the diagonal 0.5, 1, 1: the
    // normal (1, 1, 0) becomes (0.5, 1, 0), square to the stretched surface again.
    explicit NormalTransform(const Matrix& w) {
        const float a = w.m[0], b = w.m[1], c = w.m[2];
        const float d = w.m[4], e = w.m[5], f = w.m[6];
        const float g = w.m[8], h = w.m[9], i = w.m[10];
        const float co[9] = {e * i - f * h, f * g - d * i, d * h - e * g,  //
                             c * h - b * i, a * i - c * g, b * g - a * h,  //
                             b * f - c * e, c * d - a * f, a * e - b * d};
        // Expansion along the first row, which reuses the cofactors already computed.
        const float det = a * co[0] + b * co[1] + c * co[2];
        if (det == 0 || !std::isfinite(det)) {
            const float plain[9] = {a, b, c, d, e, f, g, h, i};
            std::memcpy(n, plain, sizeof n);
        } else {
            // (A^-1)^T = cofactors / det, laid out so that n' = n x this.
            for (int k = 0; k < 9; ++k) n[k] = co[k] / det;
        }
    }

    void apply(const float* in, MeshVertex& v) const {
        const float x = in[0], y = in[1], z = in[2];
        float rx = x * n[0] + y * n[3] + z * n[6];
        float ry = x * n[1] + y * n[4] + z * n[7];
        float rz = x * n[2] + y * n[5] + z * n[8];
        const float len = std::sqrt(rx * rx + ry * ry + rz * rz);
        // A zero normal stays zero instead of turning into NaN.
        if (len > 0 && std::isfinite(len)) {
            rx /= len;
            ry /= len;
            rz /= len;
        }
        v.nx = rx;
        v.ny = ry;
        v.nz = rz;
    }
};

DecodeResult flatten(const std::vector<FrameNode>& frames, const std::vector<RawMesh>& meshes, Mesh& out) {
    // Frames come parent first, so each world matrix builds on one already made.
    std::vector<Matrix> world(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const int parent = frames[i].parent;
        // With row vectors the local matrix comes first and the parent's world matrix second. A
        // point is thus moved within its own frame before the frame is placed in its parent.
        world[i] =
            parent < 0 ? frames[i].local : multiply(frames[i].local, world[static_cast<size_t>(parent)]);
    }
    size_t material_total = 0;
    // Counted as parse_mesh counted it, one subset for a mesh without materials. All subsets are
    // created now, so references to them stay valid through the loops below.
    for (const RawMesh& m : meshes) material_total += m.has_materials ? m.materials.size() : 1;
    out.subsets.assign(material_total, MeshSubset{});
    out.has_normals = !meshes.empty();
    out.has_uvs = !meshes.empty();
    out.mesh_count = static_cast<int>(meshes.size());

    // Index of the current mesh's first subset. Materials are numbered within their mesh, so
    // material k lands in subset offset + k.
    size_t offset = 0;
    size_t triangles = 0, vertices = 0;
    for (const RawMesh& m : meshes) {
        const Matrix w = m.frame < 0 ? Matrix{} : world[static_cast<size_t>(m.frame)];
        const NormalTransform nt(w);
        const size_t count = m.has_materials ? m.materials.size() : 1;
        for (size_t k = 0; k < count; ++k) {
            if (m.has_materials) out.subsets[offset + k].material = m.materials[k];
        }
        // One mesh without normals clears the flag for the whole result, although vertices of the
        // others keep theirs; texture coordinates work the same way.
        out.has_normals = out.has_normals && m.has_normals;
        out.has_uvs = out.has_uvs && m.has_uvs;
        // A corner becomes a vertex of its subset once per (position, normal) pair.
        std::vector<std::unordered_map<uint64_t, uint32_t>> seen(count);
        size_t corner = 0;
        for (size_t f = 0; f < m.face_sizes.size(); ++f) {
            const size_t material = m.has_materials ? m.face_materials[f] : 0;
            // Vertices are not shared between subsets: a position used by faces of two materials
            // is stored once in each.
            MeshSubset& subset = out.subsets[offset + material];
            const uint32_t n = m.face_sizes[f];
            uint32_t ids[3] = {0, 0, 0};
            for (uint32_t c = 0; c < n; ++c) {
                const uint32_t p = m.face_indices[corner + c];
                const uint32_t q = m.has_normals ? m.normal_face_indices[corner + c] : 0;
                // The two 32-bit indices fill separate halves, so different pairs cannot collide:
                // position 5 with normal 2 gives 0x0000000500000002. Without normals the low half
                // is 0 and corners merge by position alone.
                const uint64_t key = (static_cast<uint64_t>(p) << 32) | q;
                auto [it, fresh] =
                    seen[material].try_emplace(key, static_cast<uint32_t>(subset.vertices.size()));
                if (fresh) {
                    // Counted over all meshes and after merging, so this total differs from the
                    // one the parser keeps for vertices in the file.
                    if (++vertices > MAX_MESH_VERTICES)
                        return fail("more than " + std::to_string(MAX_MESH_VERTICES) +
                                    " vertices in the mesh");
                    MeshVertex v;
                    transform_point(w, &m.positions[size_t{p} * 3], v);
                    if (m.has_normals) nt.apply(&m.normals[size_t{q} * 3], v);
                    if (m.has_uvs) {
                        v.u = m.uvs[size_t{p} * 2];
                        v.v = m.uvs[size_t{p} * 2 + 1];
                    }
                    subset.vertices.push_back(v);
                }
                // A face of n corners is the fan (0, c - 1, c) for c = 2 .. n - 1.
                if (c == 0) {
                    ids[0] = it->second;
                } else if (c == 1) {
                    ids[1] = it->second;
                } else {
                    ids[2] = it->second;
                    if (++triangles > MAX_MESH_TRIANGLES) {
                        return fail("more than " + std::to_string(MAX_MESH_TRIANGLES) +
                                    " triangles: more than one mesh may draw");
                    }
                    subset.indices.insert(subset.indices.end(), {ids[0], ids[1], ids[2]});
                    // The corner just used becomes the middle one of the next triangle: a face of
                    // 0, 1, 2, 3 gives (0, 1, 2) and then (0, 2, 3).
                    ids[1] = ids[2];
                }
            }
            // face_indices has no marks between faces, so the start of the next one is found only
            // by adding up the sizes.
            corner += n;
        }
        offset += count;
    }
    return DecodeResult::success();
}

}  // namespace

// ---- Decoding --------------------------------------------------------------------------------

size_t Mesh::triangle_count() const {
    size_t n = 0;
    for (const MeshSubset& s : subsets) n += s.indices.size() / 3;
    return n;
}

size_t Mesh::vertex_count() const {
    size_t n = 0;
    for (const MeshSubset& s : subsets) n += s.vertices.size();
    return n;
}

DecodeResult fit_pack_mesh_budget(size_t held, const Mesh& mesh) {
    const size_t triangles = mesh.triangle_count();
    // The first test keeps the subtraction from wrapping when held is already over the limit. With
    // 131,000 held, a mesh of 72 triangles fits and one of 73 does not.
    if (held > MAX_PACK_MESH_TRIANGLES || triangles > MAX_PACK_MESH_TRIANGLES - held) {
        return fail(std::to_string(triangles) + " triangles beside the " + std::to_string(held) +
                    " of the meshes loaded before: all meshes together may draw " +
                    std::to_string(MAX_PACK_MESH_TRIANGLES));
    }
    return DecodeResult::success();
}

// Reads the header, unpacks if needed, parses and then flattens. The caller's mesh is emptied at
// the start and replaced only at the end, so after any failure it is empty.
DecodeResult decode_x_mesh(const uint8_t* data, size_t size, Mesh& out) {
    out = Mesh{};
    if (!data || size < X_HEADER_SIZE) return fail("file shorter than the 16-byte header");
    if (std::memcmp(data, "xof ", 4) != 0) return fail("no \"xof \" signature");
    // The header is four fields of 4 bytes: signature, version, format and float size. The version
    // is not looked at.
    const std::string_view format(reinterpret_cast<const char*>(data + 8), 4);
    const std::string_view float_size(reinterpret_cast<const char*>(data + 12), 4);
    bool binary = false, compressed = false;
    if (format == "txt ") {
    } else if (format == "bin ") {
        binary = true;
    } else if (format == "tzip") {
        compressed = true;
    } else if (format == "bzip") {
        binary = compressed = true;
    } else {
        return fail("unknown format \"" + std::string(format) + "\"");
    }
    if (float_size != "0032" && float_size != "0064")
        return fail("unknown float size \"" + std::string(float_size) + "\"");
    // Only the binary encoding is read differently for this; text numbers are parsed as doubles
    // either way.
    const bool doubles = float_size == "0064";

    // Declared before the lexer and parser because their tokens are views into it; it has to live
    // until parsing is done.
    std::vector<uint8_t> unpacked;
    const uint8_t* body = data + X_HEADER_SIZE;
    size_t body_size = size - X_HEADER_SIZE;
    if (compressed) {
        if (DecodeResult r = unpack_mszip(body, body_size, unpacked); !r) return r;
        body = unpacked.data();
        body_size = unpacked.size();
    }

    Lexer lex(body, body_size, binary, doubles);
    Parser parser(lex);
    if (!parser.parse_file()) return fail(parser.error());
    // A file can be well formed and hold only frames or materials. That is refused here, so
    // flatten gets at least one mesh.
    if (parser.meshes.empty()) return fail("no mesh in the file");
    Mesh mesh;
    // Goes into a local mesh, since flatten can stop at a limit with some subsets already filled.
    if (DecodeResult r = flatten(parser.frames, parser.meshes, mesh); !r) return r;
    mesh.format = std::string(compressed ? "compressed " : "") + (binary ? "binary" : "text") +
                  (doubles ? " 64-bit" : "");
    out = std::move(mesh);
    return DecodeResult::success();
}

}  // namespace korvane
