/*
 * Turns a font pattern into a file path and face index through fontconfig. MatchFont parses the
 * query, lets the shared configuration and then the library's defaults fill it in, and asks for
 * the best match. FcFontMatch expects a pattern that has been through both substitutions, in that
 * order. Both patterns sit in owning pointers, so an early return frees them.
 */
#include <fontconfig/fontconfig.h>

#include <memory>

#include "kit/font_match.h"

namespace orv::kit {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The font configuration, loaded at the first use (loading scans the font directories) and
// released when the process ends, so that nothing of it outlives the library.
class FontConfigurationHolder {
  public:
    FontConfigurationHolder() : configuration_(FcInitLoadConfigAndFonts()) {}
    ~FontConfigurationHolder() {
        if (configuration_ != nullptr) FcConfigDestroy(configuration_);
    }
    FontConfigurationHolder(const FontConfigurationHolder&) = delete;
    FontConfigurationHolder& operator=(const FontConfigurationHolder&) = delete;
    FcConfig* get() const { return configuration_; }

  private:
    FcConfig* configuration_;
};

// The local static is initialised once even when threads arrive together. A failed load leaves
// null in the holder, and later calls get that same null without another try.
FcConfig* FontConfiguration() {
    static const FontConfigurationHolder holder;
    return holder.get();
}

}  // namespace

bool MatchFont(const char* fontPattern, int pixelSize, FontFace& face) noexcept {
    try {
        FcConfig* configuration = FontConfiguration();
        if (configuration == nullptr) return false;
        const char* query = fontPattern != nullptr && fontPattern[0] != '\0' ? fontPattern : "sans-serif";
        Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(query)));
        if (!pattern) return false;
        // Added before the substitutions so that configuration rules that depend on size see it.
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
        if (FcConfigSubstitute(configuration, pattern.get(), FcMatchPattern) == FcFalse) return false;
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        Pattern match(FcFontMatch(configuration, pattern.get(), &result));
        if (!match) return false;
        FcChar8* path = nullptr;
        if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || path == nullptr) return false;
        // The path belongs to the matched pattern, so it is copied while `match` is still alive.
        face.file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace orv::kit
