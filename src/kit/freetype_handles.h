// Owners of a FreeType library instance and of one face opened in it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace orv::kit {

// A FreeType instance; handle is null when it could not be made.
struct FreeTypeLibrary {
    FT_Library handle = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~FreeTypeLibrary() {
        if (handle != nullptr) FT_Done_FreeType(handle);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// A face, released before the library it was opened in (declare it after that library).
struct FreeTypeFace {
    FT_Face handle = nullptr;
    FreeTypeFace() = default;
    ~FreeTypeFace() {
        if (handle != nullptr) FT_Done_Face(handle);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
};

}  // namespace orv::kit
