// The kit's file writers, checked by decoding their files with the reference libraries
// (libpng, libjpeg, libtiff, giflib) and by the refusals every writer shares.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/image_file.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

namespace fs = std::filesystem;

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orv_write_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// The bytes that follow the first occurrence of `tag` in the file.
std::vector<std::uint8_t> After(const std::vector<std::uint8_t>& file, const std::string& tag, std::size_t count) {
    const auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    if (at == file.end() || file.end() - at < static_cast<std::ptrdiff_t>(tag.size() + count)) return {};
    return {at + static_cast<std::ptrdiff_t>(tag.size()), at + static_cast<std::ptrdiff_t>(tag.size() + count)};
}

// A picture whose every byte differs from its neighbours, with a padded row step.
struct Picture {
    Picture(int width, int height, int bytesPerPixel, int padding = 3)
        : bytes(static_cast<std::size_t>((width * bytesPerPixel + padding) * height)) {
        view = {bytes.data(), width, height, bytesPerPixel, width * bytesPerPixel + padding};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * bytesPerPixel; ++x)
                view.row(y)[x] = static_cast<std::uint8_t>(x * 37 + y * 101 + (x * y) % 7);
    }
    std::vector<std::uint8_t> Packed() const {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < view.height; ++y)
            out.insert(out.end(), view.row(y), view.row(y) + view.width * view.bytesPerPixel);
        return out;
    }
    std::vector<std::uint8_t> bytes;
    ImageView view;
};

using KitWriters = ScratchDir;

TEST_F(KitWriters, PngKeepsEveryByteAndTheResolution) {
    for (int bytesPerPixel : {3, 4}) {
        Picture picture(13, 7, bytesPerPixel);
        const std::string path = Path("p.png");
        {
            FileDest dest(path.c_str());
            const Resolution resolution{2834, 2834, 1};
            ASSERT_TRUE(dest.Finish(WritePNG(dest, picture.view, &resolution)));
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
        EXPECT_EQ(image.width, 13u);
        EXPECT_EQ(image.height, 7u);
        image.format = bytesPerPixel == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
        EXPECT_EQ(decoded, picture.Packed());
        EXPECT_EQ(After(FileBytes(path), "pHYs", 9),
                  (std::vector<std::uint8_t>{0, 0, 0x0B, 0x12, 0, 0, 0x0B, 0x12, 1}));
    }
}

TEST_F(KitWriters, PngByPathTakesRgbaOnly) {
    Picture rgba(4, 4, 4, 0), rgb(4, 4, 3, 0);
    EXPECT_TRUE(WritePNG(Path("a.png").c_str(), rgba.view));
    EXPECT_FALSE(WritePNG(Path("b.png").c_str(), rgb.view));
    EXPECT_FALSE(fs::exists(Path("b.png")));
    EXPECT_FALSE(WritePNG(nullptr, rgba.view));
    EXPECT_FALSE(WritePNG(Path("no/such/dir/c.png").c_str(), rgba.view));
}

}  // namespace
}  // namespace orv::kit
