// Writes the seed corpus of the fuzz targets: one directory per target, holding the sample
// files of its kind (all of them for the general reader, the BMPs and their bitmaps for the
// DIB reader), and whole compressed layer blocks.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "kit/deflate.h"
#include "support/sample_files.h"

namespace {

const char* TargetOf(orv::kit::FileType type) {
    switch (type) {
    case orv::kit::FileType::BMP: return "bmp";
    case orv::kit::FileType::PNG: return "png";
    case orv::kit::FileType::JPEG: return "jpeg";
    case orv::kit::FileType::TIFF: return "tiff";
    case orv::kit::FileType::GIF: return "gif";
    case orv::kit::FileType::PCX: return "pcx";
    case orv::kit::FileType::PSD: return "psd";
    case orv::kit::FileType::TGA: return "tga";
    case orv::kit::FileType::WMF:
    case orv::kit::FileType::EMF: return "metafile";
    case orv::kit::FileType::Unknown: break;
    }
    return "any";
}

bool Write(const std::string& path, const orv::test::ByteVector& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string root = argv[1];
    ::mkdir(root.c_str(), 0755);
    int failures = 0;
    for (const auto& sample : orv::test::MakeSampleFiles()) {
        for (const std::string& target : {std::string(TargetOf(sample.type)), std::string("any")}) {
            const std::string dir = root + "/" + target;
            ::mkdir(dir.c_str(), 0755);
            if (sample.bytes.empty() || !Write(dir + "/" + sample.name, sample.bytes)) ++failures;
        }
        // The DIB reader's seeds: every BMP whole, and without its 14-byte file header.
        if (sample.type == orv::kit::FileType::BMP && sample.bytes.size() > 14) {
            const std::string dir = root + "/dib";
            ::mkdir(dir.c_str(), 0755);
            const orv::test::ByteVector dib(sample.bytes.begin() + 14, sample.bytes.end());
            if (!Write(dir + "/" + sample.name, sample.bytes) || !Write(dir + "/" + sample.name + ".dib", dib))
                ++failures;
        }
    }
    // A layer block: its size byte (as layer_block_fuzz.cpp reads it), then the deflated pixels.
    const std::string blocks = root + "/layer_block";
    ::mkdir(blocks.c_str(), 0755);
    for (const std::uint8_t size : {0x00, 0x35, 0xFF}) {
        const int width = 16 + (size & 15), height = 16 + (size >> 4);
        const orv::test::ByteVector pixels = orv::test::SamplePixels(width, height, 4);
        orv::test::ByteVector block(1 + orv::kit::DeflateBound(pixels.size()));
        block[0] = size;
        block.resize(1 + orv::kit::DeflateBuffer(pixels.data(), pixels.size(), block.data() + 1, block.size() - 1));
        if (block.size() == 1 || !Write(blocks + "/" + std::to_string(size) + ".block", block)) ++failures;
    }
    std::printf("seeds written to %s (%d failures)\n", root.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
