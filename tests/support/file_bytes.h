// The whole content of a file, for tests that inspect what was written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::test {

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace orv::test
