/*
 * Converts between the bytes of a script file and a Script, and loads the opening bytes of a file
 * from disk. ParseScript walks the bytes front to back through one reader and gives up at the
 * first thing out of range, so a caller gets a whole Script or none. WriteScript applies the same
 * limits before it lays out the same fields in the same order, so a change to the layout has to be
 * made in both.
 */
#include "script/script_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "kit/byte_reader.h"

namespace orv::script {

namespace {

constexpr std::uint8_t kMagic[4] = {'I', 'S', 'F', '1'};
constexpr std::uint32_t kVersion = 1;

bool SideInRange(std::int32_t v) { return v >= 1 && v <= kMaxScriptSide; }

// Shifts make the byte order independent of the machine: 260 goes out as 4, 1, 0, 0.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets a null file.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

}  // namespace

std::optional<Script> ParseScript(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxScriptFileBytes) return std::nullopt;
    kit::ByteReader r(bytes);
    const auto magic = r.take(4);
    if (magic.size() != 4 || std::memcmp(magic.data(), kMagic, 4) != 0) return std::nullopt;
    const std::uint32_t version = r.u32le();
    const std::int32_t count = r.i32le();
    const std::uint32_t flags = r.u32le();
    Script s;
    s.width = r.i32le();
    s.height = r.i32le();
    const auto background = r.take(4);
    const auto name = r.take(kNameBytes);
    if (r.failed() || version != kVersion || flags != 0 || count < 1 || count > kMaxEffects) return std::nullopt;
    if (!SideInRange(s.width) || !SideInRange(s.height)) return std::nullopt;
    std::memcpy(s.background.data(), background.data(), 4);
    // A name that fills the whole field has no NUL; find then returns the end and all 72 bytes are
    // taken.
    const auto end = static_cast<std::size_t>(std::find(name.begin(), name.end(), 0) - name.begin());
    s.name.assign(reinterpret_cast<const char*>(name.data()), end);
    for (int i = 0; i < count; ++i) {
        const std::int32_t number = r.i32le();
        const std::int32_t k = r.i32le();
        if (r.failed() || k < 0 || k > kValueCount) return std::nullopt;
        const EffectEntry* entry = FindEffect(number);
        if (entry == nullptr) return std::nullopt;
        // Defaults go in first and the record overwrites the front: with k = 3, values 3 and up
        // keep their defaults.
        ScriptEffect e{number, DefaultValues(*entry)};
        for (int v = 0; v < k; ++v) e.values[static_cast<std::size_t>(v)] = r.i32le();
        if (r.failed()) return std::nullopt;
        s.effects.push_back(e);
    }
    if (r.remaining() != 0) return std::nullopt;
    return s;
}

std::optional<std::vector<std::uint8_t>> WriteScript(const Script& s) {
    const std::size_t count = s.effects.size();
    if (count < 1 || count > static_cast<std::size_t>(kMaxEffects)) return std::nullopt;
    if (!SideInRange(s.width) || !SideInRange(s.height) || s.name.size() > kNameBytes) return std::nullopt;
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutLE(out, kVersion);
    PutLE(out, static_cast<std::uint32_t>(count));
    PutLE(out, 0);
    PutLE(out, static_cast<std::uint32_t>(s.width));
    PutLE(out, static_cast<std::uint32_t>(s.height));
    out.insert(out.end(), s.background.begin(), s.background.end());
    out.insert(out.end(), s.name.begin(), s.name.end());
    // Zero-fills the rest of the name field, so the records start at byte 100; a 5-byte name ends
    // at 33 and gets 67 zeros.
    out.resize(kHeaderBytes, 0);
    for (const ScriptEffect& e : s.effects) {
        if (FindEffect(e.number) == nullptr) return std::nullopt;
        PutLE(out, static_cast<std::uint32_t>(e.number));
        PutLE(out, static_cast<std::uint32_t>(kValueCount));
        for (int v : e.values) PutLE(out, static_cast<std::uint32_t>(v));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const char* path, std::size_t limit) {
    if (path == nullptr || *path == '\0') return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes(limit + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    // A short read is normal at the end of the file, so only ferror counts as failure; an empty
    // file gives an empty vector.
    if (std::ferror(f.get())) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

}  // namespace orv::script
