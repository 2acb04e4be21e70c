// The DirectX .x text reader: a tokenizer over the bytes and a parser of the objects we use.
#include "platform/d3dx/x_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>

namespace d3dx {
namespace {

// Thrown inside the reader only; parseXFile turns it into its message.
struct XError {
    // Must point at a string literal, as parseXFile hands the pointer to its caller after the
    // throw has unwound the parser.
    const char* message;
};

// Being noreturn, it lets scan() end on a failure without returning a token.
[[noreturn]] void fail(const char* message) { throw XError{message}; }

// End is also what the lexer gives on each further read past the last byte, so a loop that takes
// tokens has to stop on it itself. Brackets matter only inside bodies that are skipped, such as
// the array members of a template.
enum class Tok { End, Name, Number, String, Guid, Open, Close, Comma, Semicolon, OpenBracket, CloseBracket };

// A view into the file's bytes, not a copy and not null-terminated: it is valid only while the
// input buffer lives, and `length` must go with `begin` in each use.
struct Token {
    Tok kind = Tok::End;
    const char* begin = nullptr;
    size_t length = 0;

    bool is(const char* name) const {
        return kind == Tok::Name && std::strlen(name) == length && std::memcmp(begin, name, length) == 0;
    }
    std::string text() const { return std::string(begin, length); }
};

// Plain ASCII ranges, so the result does not depend on the locale. A byte of 0x80 or above is
// accepted only inside strings, GUIDs and comments.
bool isNameStart(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(uint8_t c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

class Lexer {
public:
    Lexer(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    // One token of lookahead. The reference is to the lexer's own slot, which the next scan
    // overwrites; take() returns a copy for that reason.
    const Token& peek() {
        if (!peeked_) {
            next_ = scan();
            peeked_ = true;
        }
        return next_;
    }
    Token take() {
        Token t = peek();
        peeked_ = false;
        return t;
    }
    // Counts from the scan position, so a token that has been peeked but not taken is already left
    // out. readItemCount calls it right after a take, when nothing is pending.
    size_t remaining() const { return static_cast<size_t>(end_ - p_); }

private:
    void skipSpaceAndComments() {
        while (p_ < end_) {
            const uint8_t c = *p_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++p_;
            } else if (c == '#' || (c == '/' && p_ + 1 < end_ && p_[1] == '/')) {
                while (p_ < end_ && *p_ != '\n') ++p_;
            } else {
                return;
            }
        }
    }

    Token scan() {
        skipSpaceAndComments();
        Token t;
        t.begin = reinterpret_cast<const char*>(p_);
        // At the end of the input the token keeps its default kind, End, with length 0.
        if (p_ >= end_) return t;
        const uint8_t c = *p_;
        const auto single = [&](Tok kind) {
            ++p_;
            t.kind = kind;
            t.length = 1;
            return t;
        };
        switch (c) {
            case '{': return single(Tok::Open);
            case '}': return single(Tok::Close);
            case ',': return single(Tok::Comma);
            case ';': return single(Tok::Semicolon);
            case '[': return single(Tok::OpenBracket);
            case ']': return single(Tok::CloseBracket);
            case '"': return delimited(t, '"', Tok::String, "a string runs to the end of the file");
            case '<': return delimited(t, '>', Tok::Guid, "a GUID runs to the end of the file");
            default: break;
        }
        if (isNameStart(c)) {
            const uint8_t* start = p_;
            while (p_ < end_ && isNameChar(*p_)) ++p_;
            t.kind = Tok::Name;
            t.length = static_cast<size_t>(p_ - start);
            return t;
        }
        // A leading '.' also makes the "..." of an open template a Number token. It never reaches
        // the float reader, because template bodies are skipped token by token.
        if (isDigit(c) || c == '-' || c == '+' || c == '.') {
            const uint8_t* start = p_;
            ++p_;
            // A sign continues the number only straight after an exponent letter: "1e-5" is one
            // token, while "1-2" splits into "1" and "-2". Malformed runs such as "1.2.3" still
            // form one token and are refused when converted.
            while (p_ < end_ && (isDigit(*p_) || *p_ == '.' || *p_ == 'e' || *p_ == 'E' ||
                                 ((*p_ == '-' || *p_ == '+') && (p_[-1] == 'e' || p_[-1] == 'E'))))
                ++p_;
            t.kind = Tok::Number;
            t.length = static_cast<size_t>(p_ - start);
            return t;
        }
        fail("unexpected character");
    }

    // Expects the scan position on the opening delimiter and steps over it first, since a string's
    // opening and closing quotes are the same byte. The token keeps both delimiters, so its length
    // is at least 2. There are no escapes: a backslash is an ordinary character.
    Token delimited(Token& t, uint8_t close, Tok kind, const char* unterminated) {
        const uint8_t* start = p_;
        ++p_;
        while (p_ < end_ && *p_ != close) ++p_;
        if (p_ >= end_) fail(unterminated);
        ++p_;
        t.kind = kind;
        t.length = static_cast<size_t>(p_ - start);
        return t;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    Token next_;
    bool peeked_ = false;
};

using Matrix = std::array<float, 16>;  // row-major, row vectors on the left

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int kMaxDepth = 64;

class Parser {
public:
    Parser(const uint8_t* data, size_t size) : lex_(data, size) {}

    // Reads top-level objects until the input ends. Meshes go straight into `out`, while top-level
    // materials are only remembered by name for later references. Types it does not know are
    // skipped whole, but their bytes must still form valid tokens.
    void parseFile(XFile& out) {
        out_ = &out;
        while (lex_.peek().kind != Tok::End) {
            skipSeparators();
            if (lex_.peek().kind == Tok::End) break;
            const Token type = expectName();
            if (type.is("template")) {
                skipTemplate();
            } else if (type.is("Frame")) {
                // Depth starts at 1, so kMaxDepth nested frames are accepted and the next level
                // fails.
                parseFrame(1);
            } else if (type.is("Mesh")) {
                parseMesh();
            } else if (type.is("Material")) {
                const std::string name = optionalName();
                XMaterial material = parseMaterialBody();
                // A material without a name cannot be referenced, so it is parsed and dropped.
                // Reusing a name replaces the earlier entry for the references that follow.
                if (!name.empty()) namedMaterials_[name] = material;
            } else {
                optionalName();
                skipBody();
            }
        }
    }

private:
    // --- tokens -------------------------------------------------------------------------

    void skipSeparators() {
        while (lex_.peek().kind == Tok::Comma || lex_.peek().kind == Tok::Semicolon) lex_.take();
    }

    Token expectName() {
        Token t = lex_.take();
        if (t.kind != Tok::Name) fail(t.kind == Tok::End ? "the file ends inside an object" : "expected an object name");
        return t;
    }

    void expect(Tok kind, const char* message) {
        if (lex_.take().kind != kind) fail(message);
    }

    // The object's own name, if it has one, then its opening brace and optional GUID.
    std::string optionalName() {
        std::string name;
        // A name is taken only if it comes before the brace; without one the result is an empty
        // string, which callers treat as unnamed.
        if (lex_.peek().kind == Tok::Name) name = lex_.take().text();
        expect(Tok::Open, "expected '{' after an object's type");
        if (lex_.peek().kind == Tok::Guid) lex_.take();
        return name;
    }

    // Commas and semicolons before a number are skipped in any quantity, so "1.0;2.0;3.0;," and
    // "1.0,2.0,3.0" read alike. The grammar's separators are therefore not checked; only the order
    // and count of the numbers matter.
    Token numberToken() {
        skipSeparators();
        Token t = lex_.take();
        if (t.kind != Tok::Number) fail(t.kind == Tok::End ? "the file ends inside an object" : "expected a number");
        return t;
    }

    // The web toolchain's library has no floating-point from_chars yet: strtof reads the
    // lexer's number the same way there, in the "C" locale the programs never leave.
    static bool parsedFloat(const char* first, const char* last, float& value) {
#if __cpp_lib_to_chars >= 201611L
        const auto [ptr, ec] = std::from_chars(first, last, value);
        return ec == std::errc() && ptr == last;
#else
        const std::string copy(first, last);
        char* end = nullptr;
        errno = 0;
        value = std::strtof(copy.c_str(), &end);
        return errno == 0 && end == copy.c_str() + copy.size();
#endif
    }

    float readFloat() {
        const Token t = numberToken();
        const char* first = t.begin;
        const char* last = t.begin + t.length;
        // from_chars does not accept a leading plus sign, though the lexer allows one.
        if (*first == '+') ++first;
        float value = 0.0f;
        // The whole token must be consumed and the value must fit a float, so "1.2.3" and "1e99"
        // both fail here rather than being cut short or turned into infinity.
        if (!parsedFloat(first, last, value) || !std::isfinite(value)) fail("a number is not a valid float");
        return value;
    }

    uint32_t readCount() {
        const Token t = numberToken();
        uint32_t value = 0;
        const auto [ptr, ec] = std::from_chars(t.begin, t.begin + t.length, value);
        // from_chars on an unsigned type takes neither sign, and the pointer test rejects a
        // remainder: "-1", "+3" and "3.0" all fail, as does a value above 4294967295.
        if (ec != std::errc() || ptr != t.begin + t.length) fail("a count is not a non-negative integer");
        return value;
    }

    // A count of items, each taking at least `numbersEach` numbers of one digit and a
    // separator: a count the rest of the file cannot hold is refused before anything grows.
    uint32_t readItemCount(size_t numbersEach) {
        const uint32_t count = readCount();
        // The product is taken in 64 bits so that a huge count cannot wrap. The extra 1 allows for
        // a last number with no separator after it. With 20 bytes left the limit is 11 numbers: 3
        // vertices of 3 numbers pass (9), 4 do not (12).
        if (static_cast<uint64_t>(count) * numbersEach > lex_.remaining() / 2 + 1)
            fail("a count is larger than the rest of the file can hold");
        return count;
    }

    // Skips to the brace that closes the object whose opening brace was just read.
    void skipBody() {
        // Works on tokens, not bytes, so a brace inside a string or a comment does not change the
        // depth. It is a loop rather than a recursion, so deep nesting in a skipped object uses no
        // stack.
        size_t depth = 1;
        while (depth > 0) {
            const Token t = lex_.take();
            if (t.kind == Tok::End) fail("the file ends inside an object");
            if (t.kind == Tok::Open) ++depth;
            if (t.kind == Tok::Close) --depth;
        }
    }

    // The template's GUID needs no step of its own here: it comes after the brace and skipBody
    // passes over it.
    void skipTemplate() {
        expectName();
        expect(Tok::Open, "expected '{' after a template's name");
        skipBody();
    }

    // Reads the child objects up to the closing brace of the current object. `child` gets
    // each child's type name and returns false for a type it does not read, which is then
    // skipped; `reference` gets the name inside each `{ Name }`, or the reference is skipped.
    template <typename Child>
    void children(Child child, const std::function<void(const Token&)>& reference = nullptr) {
        for (;;) {
            skipSeparators();
            const Token& next = lex_.peek();
            if (next.kind == Tok::Close) {
                lex_.take();
                return;
            }
            if (next.kind == Tok::Open) {
                lex_.take();
                if (!reference) {
                    // The opening brace has just been taken, which is the state skipBody starts
                    // from.
                    skipBody();
                    continue;
                }
                const Token name = lex_.take();
                if (name.kind != Tok::Name) fail("a reference names no object");
                expect(Tok::Close, "expected '}' after a reference");
                reference(name);
                continue;
            }
            const Token type = expectName();
            // The callback has a contract: on true it must have read the child through its closing
            // brace, on false it must have taken nothing after the type name, because the name and
            // body are then skipped here. A callback that breaks it would leave the loop reading
            // from the middle of an object.
            if (!child(type)) {
                optionalName();
                skipBody();
            }
        }
    }

    // --- objects -----------------------------------------------------------------------

    // Parses a Frame and everything in it; returns the indices of the meshes it holds.
    std::vector<size_t> parseFrame(int depth) {
        // Each nested Frame is a recursive call, so this bound is what limits the stack a file can
        // use.
        if (depth > kMaxDepth) fail("frames are nested too deeply");
        optionalName();
        Matrix local = kIdentity;
        // Indices rather than pointers, because out_->meshes can reallocate as more meshes are
        // added.
        std::vector<size_t> meshes;
        children([&](const Token& type) {
            if (type.is("FrameTransformMatrix")) {
                optionalName();
                // A second matrix in the same frame overwrites the first; they are not multiplied.
                for (float& m : local) m = readFloat();
                closeObject("expected '}' after a frame transform's 16 numbers");
            } else if (type.is("Frame")) {
                const std::vector<size_t> inner = parseFrame(depth + 1);
                // Inner meshes have already been moved by their own frame and are listed here too,
                // so each enclosing frame's matrix is applied after the inner one.
                meshes.insert(meshes.end(), inner.begin(), inner.end());
            } else if (type.is("Mesh")) {
                meshes.push_back(parseMesh());
            } else {
                return false;
            }
            return true;
        });
        // Runs once all children are read, so the matrix applies even to meshes that come before
        // it in the frame. An identity matrix is skipped, which also leaves normals exactly as
        // stored instead of renormalising them.
        if (local != kIdentity)
            for (size_t index : meshes) transformMesh(out_->meshes[index], local);
        return meshes;
    }

    // Reads vertices and faces, which come first and in that order, then the optional child
    // objects that refer to them. Returns the mesh's index in out_->meshes.
    size_t parseMesh() {
        optionalName();
        XMesh mesh;
        const uint32_t vertexCount = readItemCount(3);
        mesh.positions.resize(vertexCount);
        for (auto& p : mesh.positions)
            for (float& c : p) c = readFloat();
        const uint32_t faceCount = readItemCount(1);
        mesh.faceStarts.reserve(static_cast<size_t>(faceCount) + 1);
        // faceStarts has one entry more than there are faces: face f owns corners faceStarts[f] up
        // to, but not including, faceStarts[f + 1]. A triangle followed by a quad gives 0, 3, 7.
        mesh.faceStarts.push_back(0);
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint32_t n = readItemCount(1);
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t index = readCount();
                // Checked as it is read, so each stored corner is a valid index into positions.
                if (index >= vertexCount) fail("a face uses a vertex past the mesh's vertex count");
                mesh.corners.push_back(index);
            }
            mesh.faceStarts.push_back(static_cast<uint32_t>(mesh.corners.size()));
        }
        bool hasMaterialList = false;
        children([&](const Token& type) {
            if (type.is("MeshNormals")) {
                parseNormals(mesh);
            } else if (type.is("MeshTextureCoords")) {
                parseTexCoords(mesh);
            } else if (type.is("MeshVertexColors")) {
                parseVertexColors(mesh);
            } else if (type.is("MeshMaterialList")) {
                parseMaterialList(mesh);
                hasMaterialList = true;
            } else {
                return false;
            }
            return true;
        });
        // Gives a mesh without a material list one default material, used by all its faces, so
        // that each face has a material index that exists.
        if (!hasMaterialList) {
            mesh.faceMaterials.assign(mesh.faceCount(), 0);
            mesh.materials.assign(1, XMaterial{});
        }
        // Added only when complete, so a mesh that fails part way does not appear in the output.
        out_->meshes.push_back(std::move(mesh));
        return out_->meshes.size() - 1;
    }

    // For objects whose content is fixed: anything but separators before the closing brace is an
    // error, unlike children(), which skips what it does not know.
    void closeObject(const char* what) {
        skipSeparators();
        if (lex_.peek().kind != Tok::Close) fail(what);
        lex_.take();
    }

    // Normals have their own index list, parallel to the mesh's corners: normalCorners[i] is the
    // normal of corners[i]. This holds only because the face count and each face's corner count
    // are required to match. A second MeshNormals replaces the first.
    void parseNormals(XMesh& mesh) {
        optionalName();
        const uint32_t normalCount = readItemCount(3);
        mesh.normals.resize(normalCount);
        for (auto& n : mesh.normals)
            for (float& c : n) c = readFloat();
        const uint32_t faceCount = readItemCount(1);
        if (faceCount != mesh.faceCount()) fail("MeshNormals has a different face count than its mesh");
        mesh.normalCorners.clear();
        mesh.normalCorners.reserve(mesh.corners.size());
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint32_t n = readCount();
            if (n != mesh.faceStarts[f + 1] - mesh.faceStarts[f])
                fail("a MeshNormals face has a different corner count than its mesh face");
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t index = readCount();
                if (index >= normalCount) fail("a face uses a normal past the normal count");
                mesh.normalCorners.push_back(index);
            }
        }
        closeObject("expected '}' after the normals' faces");
    }

    void parseTexCoords(XMesh& mesh) {
        optionalName();
        // Two numbers each, matched to the vertices by position in the list, hence the exact
        // count.
        const uint32_t count = readItemCount(2);
        if (count != mesh.positions.size()) fail("MeshTextureCoords has a different count than the mesh's vertices");
        mesh.texCoords.resize(count);
        for (auto& uv : mesh.texCoords)
            for (float& c : uv) c = readFloat();
        closeObject("expected '}' after the texture coordinates");
    }

    void parseVertexColors(XMesh& mesh) {
        optionalName();
        // Five numbers each: a vertex index and four channels. Vertices that are not listed stay
        // white, and the last entry wins when an index is repeated.
        const uint32_t count = readItemCount(5);
        mesh.colors.assign(mesh.positions.size(), {1.0f, 1.0f, 1.0f, 1.0f});
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t index = readCount();
            if (index >= mesh.positions.size()) fail("a vertex colour names a vertex past the mesh's vertex count");
            for (float& c : mesh.colors[index]) c = readFloat();
        }
        closeObject("expected '}' after the vertex colours");
    }

    void parseMaterialList(XMesh& mesh) {
        optionalName();
        const uint32_t materialCount = readItemCount(1);
        const uint32_t indexCount = readItemCount(1);
        mesh.faceMaterials.clear();
        mesh.faceMaterials.reserve(mesh.faceCount());
        for (uint32_t k = 0; k < indexCount; ++k) {
            const uint32_t index = readCount();
            if (index >= materialCount) fail("a face uses a material past the material count");
            // Indices beyond the mesh's faces are still read and range-checked, but not stored.
            if (k < mesh.faceCount()) mesh.faceMaterials.push_back(index);
        }
        // Faces the list does not reach take its last material.
        const uint32_t last = mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials.back();
        // With 4 faces and the list 0, 1 the faces get 0, 1, 1, 1; a single index therefore covers
        // the whole mesh. An empty list gives material 0.
        mesh.faceMaterials.resize(mesh.faceCount(), last);
        mesh.materials.clear();
        children(
            [&](const Token& type) {
                if (!type.is("Material")) return false;
                const std::string name = optionalName();
                mesh.materials.push_back(parseMaterialBody());
                if (!name.empty()) namedMaterials_[name] = mesh.materials.back();
                return true;
            },
            [&](const Token& name) {
                const auto found = namedMaterials_.find(name.text());
                // Lookups see only what has been parsed so far, from top-level materials and from
                // named ones in earlier lists, so definitions must precede references.
                if (found == namedMaterials_.end()) fail("a material reference names no material defined before it");
                mesh.materials.push_back(found->second);
            });
        // Together with the next line this makes the list match its declared count: extra
        // materials are dropped and absent ones become defaults. A declared count of 0 discards
        // whatever was listed and leaves one default material, so that face index 0 stays valid.
        if (mesh.materials.size() > materialCount) mesh.materials.resize(materialCount);
        mesh.materials.resize(std::max<uint32_t>(materialCount, 1));
    }

    // After the opening brace of a Material: its colours, then an optional texture name.
    XMaterial parseMaterialBody() {
        XMaterial m;
        for (float& c : m.faceColor) c = readFloat();
        m.power = readFloat();
        for (float& c : m.specular) c = readFloat();
        for (float& c : m.emissive) c = readFloat();
        // This call also takes the Material's closing brace, so callers must not expect one
        // afterwards.
        children([&](const Token& type) {
            if (!type.is("TextureFilename") && !type.is("TextureFileName")) return false;
            optionalName();
            skipSeparators();
            const Token name = lex_.take();
            if (name.kind != Tok::String) fail("a texture file name is not a string");
            m.hasTexture = true;
            // Drops the two quotes the token includes: "a.bmp" has length 7 and leaves 5
            // characters. Backslashes are kept as they are.
            m.textureFilename.assign(name.begin + 1, name.length - 2);
            closeObject("expected '}' after a texture file name");
            return true;
        });
        return m;
    }

    // --- transforms --------------------------------------------------------------------

    static void transformMesh(XMesh& mesh, const Matrix& m) {
        for (auto& p : mesh.positions) {
            // Copied first, because each output component needs all three old ones.
            const float x = p[0], y = p[1], z = p[2];
            // The translation is in m[12] to m[14]: with an otherwise identity matrix and m[12] =
            // 5, the point (1, 2, 3) becomes (6, 2, 3). The fourth column is not used, so there is
            // no perspective divide.
            p[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
            p[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
            p[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
        }
        // Normals go through the inverse transpose of the upper 3x3: with row vectors that is
        // n' = n * transpose(inverse(A)), i.e. the cofactor matrix up to the determinant's
        // scale, which renormalising removes.
        const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
        // For a scale of 2 along x this gives the diagonal 1, 2, 2. The normal (1, 1, 0) becomes
        // (1, 2, 0) before scaling to unit length, still at right angles to the surface direction
        // (1, -1, 0), which has become (2, -1, 0).
        const std::array<float, 9> cof{e * i - f * h, f * g - d * i, d * h - e * g,
                                       c * h - b * i, a * i - c * g, b * g - a * h,
                                       b * f - c * e, c * d - a * f, a * e - b * d};
        const float det = a * cof[0] + b * cof[1] + c * cof[2];
        // The inverse transpose is the cofactor matrix divided by the determinant, so
        // renormalising removes its size but not its sign. For a mirror along x the cofactors
        // alone would turn the normal (0, 1, 0) into (0, -1, 0); the sign turns it back.
        const float sign = det < 0.0f ? -1.0f : 1.0f;
        for (auto& n : mesh.normals) {
            const float x = n[0], y = n[1], z = n[2];
            float nx = sign * (x * cof[0] + y * cof[3] + z * cof[6]);
            float ny = sign * (x * cof[1] + y * cof[4] + z * cof[7]);
            float nz = sign * (x * cof[2] + y * cof[5] + z * cof[8]);
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // A zero normal, or one that a singular matrix flattens, stays zero instead of
            // becoming NaN through a division by zero.
            if (length > 0.0f) {
                nx /= length;
                ny /= length;
                nz /= length;
            }
            n = {nx, ny, nz};
        }
    }

    Lexer lex_;
    XFile* out_ = nullptr;
    // Holds copies and lives for the whole file, so a material named in one mesh's list can be
    // referenced from a later mesh.
    std::map<std::string, XMaterial> namedMaterials_;
};

bool headerMatches(const uint8_t* data, size_t size) {
    // The header is 16 bytes in four fields of 4, for example "xof 0302txt 0064". This length
    // check also covers the reads at offsets 8 and 12 in parseXFile, so it has to come before
    // them.
    if (size < 16) return false;
    if (std::memcmp(data, "xof ", 4) != 0) return false;
    if (std::memcmp(data + 4, "0302", 4) != 0 && std::memcmp(data + 4, "0303", 4) != 0) return false;
    return true;
}

}  // namespace

const char* parseXFile(const uint8_t* data, size_t size, XFile& out) noexcept {
    // Cleared first so that nothing from an earlier call remains. After an error during parsing it
    // may hold the meshes completed before that point, so a caller should use it only when the
    // result is null.
    out = XFile{};
    if (size > kMaxXFileBytes) return "the file is too large";
    if (!headerMatches(data, size)) return "not a DirectX .x file of version 3.2 or 3.3";
    if (std::memcmp(data + 8, "txt ", 4) != 0) return "not a text .x file";
    // The float size is checked but has no further effect: numbers in a text file are read as
    // float either way.
    if (std::memcmp(data + 12, "0032", 4) != 0 && std::memcmp(data + 12, "0064", 4) != 0)
        return "the .x header names an unknown float size";
    // The function is noexcept, so an exception that these two handlers do not catch would end the
    // program.
    try {
        Parser parser(data + 16, size - 16);
        parser.parseFile(out);
    } catch (const XError& error) {
        return error.message;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
    return nullptr;
}

}  // namespace d3dx
