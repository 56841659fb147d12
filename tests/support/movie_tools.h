// Independent checks of written movies: ffprobe for what the container says, ffmpeg for the
// decoded pixels of every frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace orv::test {

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) out.append(chunk, n);
        pclose(p);
    }
    return out;
}

struct MovieInfo {
    std::string codec;
    int width = 0;
    int height = 0;
    std::string frameRate;  // as ffprobe gives it, "25/1"
    int frames = -1;        // counted by decoding
};

inline MovieInfo ProbeMovie(const std::string& path) {
    const std::string out = CommandOutput(
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames "
        "-of default=noprint_wrappers=1 '" +
        path + "' 2>&1");
    MovieInfo info;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name") info.codec = value;
        if (key == "width") info.width = std::stoi(value);
        if (key == "height") info.height = std::stoi(value);
        if (key == "r_frame_rate") info.frameRate = value;
        if (key == "nb_read_frames") info.frames = std::stoi(value);
    }
    return info;
}

// Every frame decoded by ffmpeg as packed RGB24; empty when ffmpeg fails or reports an error.
inline std::vector<std::vector<std::uint8_t>> DecodeMovie(const std::string& path, int width, int height) {
    const std::string raw = path + ".rgb";
    const std::string errors =
        CommandOutput("ffmpeg -v error -nostdin -y -i '" + path + "' -f rawvideo -pix_fmt rgb24 '" + raw + "' 2>&1");
    std::vector<std::vector<std::uint8_t>> frames;
    const std::vector<std::uint8_t> bytes = FileBytes(raw);
    std::remove(raw.c_str());
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    if (!errors.empty() || frameBytes == 0 || bytes.size() % frameBytes != 0) return frames;
    for (std::size_t at = 0; at < bytes.size(); at += frameBytes)
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
    return frames;
}

// Peak signal-to-noise ratio of two pictures of the same size, in decibels (infinite when equal).
inline double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    if (sum == 0) return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / sum);
}

}  // namespace orv::test
