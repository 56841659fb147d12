/*
 * Answers font patterns from an index of the Windows font folder, read through FreeType. The first
 * MatchFont call builds the index and later calls share it unchanged. Each call parses its pattern
 * into family keys and style flags, then picks the best scoring face among those with an equal
 * key. Keys on both sides come from FamilyKey or are written in its form, since they are compared
 * as plain strings.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kit/font_match.h"
#include "kit/freetype_handles.h"

#include FT_TRUETYPE_TABLES_H

namespace orv::kit {

namespace {

// A family name as compared: lower case, without spaces ("DejaVu Sans" = "dejavusans").
std::string FamilyKey(const std::string& name) {
    std::string key;
    for (const char c : name)
        if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// `text` is a copy that gets lowered here, while `word` must already be lower case. The test is
// for a substring, not a whole word.
bool ContainsWord(std::string text, const char* word) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find(word) != std::string::npos;
}

constexpr int kRegularWeight = 400, kBoldWeight = 700, kNormalWidth = 5;  // OS/2 table classes

// The first three fields are filled by position in IndexFontFolder, so their order matters.
struct IndexedFace {
    std::string file;
    int index = 0;
    std::string family;  // FamilyKey of the face's family name
    int weight = kRegularWeight;
    int width = kNormalWidth;
    bool italic = false;
};

// Every face of the Windows font folder, by file name and face index.
std::vector<IndexedFace> IndexFontFolder() {
    std::vector<IndexedFace> faces;
    char windows[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so a
    // length at or past the buffer size means no usable path.
    if (length == 0 || length >= sizeof windows) return faces;
    const std::string folder = std::string(windows) + "\\Fonts\\";
    std::vector<std::string> files;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return faces;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const char* dot = std::strrchr(found.cFileName, '.');
        if (dot == nullptr) continue;
        if (_stricmp(dot, ".ttf") == 0 || _stricmp(dot, ".ttc") == 0 || _stricmp(dot, ".otf") == 0 ||
            _stricmp(dot, ".pfb") == 0)
            files.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The search promises no file order. Sorting makes ties between faces, and the last-resort
    // first face, come out by file name.
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });

    FreeTypeLibrary library;
    if (library.handle == nullptr) return faces;
    for (const std::string& name : files) {
        const std::string path = folder + name;
        // The face count is known once a file is open, so the loop starts with one and corrects
        // itself: a collection of three sets `count` to 3 at face 0, then goes on to 1 and 2. A
        // file FreeType cannot open leaves the loop at once and adds nothing.
        FT_Long count = 1;
        for (FT_Long i = 0; i < count; ++i) {
            FreeTypeFace face;
            if (FT_New_Face(library.handle, path.c_str(), i, &face.handle) != 0) break;
            count = face.handle->num_faces;
            if (face.handle->family_name == nullptr) continue;
            IndexedFace f{path, static_cast<int>(i), FamilyKey(face.handle->family_name)};
            f.italic = (face.handle->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            // The weight and width classes tell a book face from its light and condensed
            // sisters of the same family; fonts without the table have the bold flag.
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.handle, FT_SFNT_OS2));
            // FreeType marks an absent OS/2 table with version 0xFFFF. A weight class of 0 is also
            // passed over, and the style flag decides instead.
            if (os2 != nullptr && os2->version != 0xFFFF && os2->usWeightClass != 0) {
                f.weight = os2->usWeightClass;
                f.width = os2->usWidthClass;
            } else if ((face.handle->style_flags & FT_STYLE_FLAG_BOLD) != 0) {
                f.weight = kBoldWeight;
            }
            faces.push_back(std::move(f));
        }
    }
    return faces;
}

// An empty index is kept like a full one. If building it throws, the static stays uninitialised
// and the next call tries again.
const std::vector<IndexedFace>& FontFolderFaces() {
    static const std::vector<IndexedFace> faces = IndexFontFolder();
    return faces;
}

struct Request {
    std::vector<std::string> families;  // FamilyKeys, in the pattern's order
    bool bold = false, italic = false;
};

// A fontconfig pattern: "family[,family...][-size][:property[=value]...]", "\" escaping the
// next character.
Request ParsePattern(const char* pattern) {
    Request r;
    std::string family;
    const char* p = pattern;
    bool familiesDone = false;
    // Reads the families up to the first colon. "DejaVu Sans,Arial-12:bold" gives the keys
    // "dejavusans" and "arial", skips the 12, and leaves `p` at the colon for the property loop.
    for (; *p != '\0' && *p != ':'; ++p) {
        if (*p == '\\' && p[1] != '\0') {
            if (!familiesDone) family += *++p;
            continue;
        }
        if (familiesDone) continue;  // the size list
        if (*p == ',' || *p == '-') {
            if (!family.empty()) r.families.push_back(FamilyKey(family));
            family.clear();
            // An unescaped hyphen ends the family list, so a hyphen within a name has to be
            // written "\-". Plain "sans-serif" therefore yields the key "sans", which
            // GenericFamilies maps to its sans-serif list.
            familiesDone = *p == '-';
            continue;
        }
        family += *p;
    }
    if (!family.empty()) r.families.push_back(FamilyKey(family));
    while (*p == ':') {
        const char* end = p + 1;
        while (*end != '\0' && *end != ':') ++end;
        const std::string property(p + 1, end);
        const auto eq = property.find('=');
        const std::string name = property.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : property.substr(eq + 1);
        static constexpr const char* kBoldWords[] = {"bold", "black", "heavy"};  // "bold" in "demibold" too
        // The word searched for boldness is the property itself when it has no value, or the value
        // of "weight". For "size=12" it is empty and matches nothing.
        const std::string word = eq == std::string::npos ? name : name == "weight" ? value : std::string();
        for (const char* bold : kBoldWords)
            if (!word.empty() && ContainsWord(word, bold)) r.bold = true;
        if (name == "italic" || name == "oblique" || (name == "slant" && (value == "italic" || value == "oblique")))
            r.italic = true;
        if (name == "style") {
            r.bold = r.bold || ContainsWord(value, "bold");
            r.italic = r.italic || ContainsWord(value, "italic") || ContainsWord(value, "oblique");
        }
        p = end;
    }
    return r;
}

// Families tried for a generic name, or for a family the folder lacks (sans-serif's list).
const std::vector<std::string>& GenericFamilies(const std::string& key) {
    static const std::vector<std::string> kSans = {"arial",      "tahoma",         "segoeui",
                                                   "dejavusans", "liberationsans", "verdana"};
    static const std::vector<std::string> kSerif = {"timesnewroman", "dejavuserif", "liberationserif", "georgia"};
    static const std::vector<std::string> kMono = {"couriernew", "consolas", "dejavusansmono", "liberationmono",
                                                   "lucidaconsole"};
    if (key == "serif") return kSerif;
    if (key == "monospace" || key == "mono") return kMono;
    return kSans;
}

// The face of `family` that comes closest to the request: the slant first, then the weight
// (regular 400, bold 700), then a normal width; null when the family has none.
const IndexedFace* BestOfFamily(const std::vector<IndexedFace>& faces, const std::string& family, const Request& r) {
    const IndexedFace* best = nullptr;
    long long bestScore = 0;
    const int weight = r.bold ? kBoldWeight : kRegularWeight;
    for (const IndexedFace& f : faces) {
        if (f.family != family) continue;
        // Lower is better. For an upright regular request, an upright 400 face of width 3 scores
        // 2, an upright bold of normal width 30000, and an italic 400 of normal width 1000000.
        // With weight classes up to 1000, a wrong slant outweighs the other terms together.
        const long long score = (f.italic != r.italic ? 1000000LL : 0) + 100LL * std::abs(f.weight - weight) +
            std::abs(f.width - kNormalWidth);
        // Strictly less, so the earlier face in the index wins a tie. The returned pointer refers
        // into `faces`, which must outlive it.
        if (best == nullptr || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

bool MatchFont(const char* fontPattern, int /*pixelSize*/, FontFace& face) noexcept {
    try {
        const std::vector<IndexedFace>& faces = FontFolderFaces();
        if (faces.empty()) return false;
        Request r = ParsePattern(fontPattern != nullptr && fontPattern[0] != '\0' ? fontPattern : "sans-serif");
        if (r.families.empty()) r.families.push_back("sans-serif");
        const IndexedFace* chosen = nullptr;
        // All the named families are tried before any substitute list. With "Foo,Georgia" and no
        // Foo in the folder, Georgia is taken here although Foo's fallback list would begin with
        // Arial.
        for (const std::string& family : r.families)
            if ((chosen = BestOfFamily(faces, family, r)) != nullptr) break;
        for (auto family = r.families.begin(); chosen == nullptr && family != r.families.end(); ++family)
            for (const std::string& generic : GenericFamilies(*family))
                if ((chosen = BestOfFamily(faces, generic, r)) != nullptr) break;
        // The empty index was turned away above, so a first face exists.
        if (chosen == nullptr) chosen = &faces.front();
        face.file = chosen->file;
        face.index = chosen->index;
        return true;
    } catch (...) {
        // The function is noexcept, so an exception that got out, such as a failed allocation,
        // would end the process. Here it becomes a plain "no font".
        return false;
    }
}

}  // namespace orv::kit
