// Every reader against a corpus of broken files made from valid ones: truncations, bit flips,
// huge dimensions and bad lengths. A broken file is refused or read as some picture within the
// limits; it never crashes, reads outside the file or leaks (the sanitizer build checks those).
#include <gtest/gtest.h>

#include "kit/image_read.h"
#include "kit/metafile.h"
#include "support/sample_files.h"

namespace orv::kit {
namespace {

using test::ByteVector;

constexpr DecodeLimits kLimits{128};

std::optional<OwnedImage> Decode(const ByteVector& file) {
    const Bytes bytes(file.data(), file.size());
    auto image = DecodeImageToRGBA(bytes, kLimits);
    // The resolution readers walk the same headers.
    (void)ReadResolution(GuessFileType(bytes), bytes);
    return image;
}

// A decoded picture is whole: within the limits and of the size it says.
void ExpectWhole(const std::optional<OwnedImage>& image) {
    if (!image) return;
    EXPECT_GT(image->width, 0);
    EXPECT_LE(image->width, kLimits.maxSide);
    EXPECT_GT(image->height, 0);
    EXPECT_LE(image->height, kLimits.maxSide);
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height * 4);
}

class MalformedFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { samples_ = new std::vector<test::SampleFile>(test::MakeSampleFiles()); }
    static void TearDownTestSuite() { delete samples_; }
    static std::vector<test::SampleFile>* samples_;
};
std::vector<test::SampleFile>* MalformedFiles::samples_ = nullptr;

TEST_F(MalformedFiles, EverySampleIsValidToStartWith) {
    for (const auto& s : *samples_) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.bytes.empty());
        EXPECT_EQ(GuessFileType(Bytes(s.bytes.data(), s.bytes.size())), s.type);
        EXPECT_TRUE(Decode(s.bytes));
    }
}

TEST_F(MalformedFiles, TruncatedFilesAreRefused) {
    for (const auto& s : *samples_) {
        SCOPED_TRACE(s.name);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t cut = s.bytes.size() * i / 16;
            const ByteVector shorter(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(Decode(shorter)) << "cut at " << cut << " of " << s.bytes.size();
        }
    }
}

TEST_F(MalformedFiles, FlippedBitsNeverBreakTheReader) {
    std::uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (const auto& s : *samples_) {
        SCOPED_TRACE(s.name);
        for (int variant = 0; variant < 300; ++variant) {
            ByteVector broken = s.bytes;
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int f = 0; f < flips; ++f)
                broken[next() % broken.size()] ^= static_cast<std::uint8_t>(1u << (next() % 8));
            ExpectWhole(Decode(broken));
        }
    }
}

TEST_F(MalformedFiles, HugeFieldsAndBadLengthsNeverBreakTheReader) {
    // Every 16- and 32-bit field of the first 160 bytes (dimensions, offsets, chunk and section
    // lengths, counts) set to extreme values, in both byte orders.
    for (const auto& s : *samples_) {
        SCOPED_TRACE(s.name);
        for (std::size_t at = 0; at + 4 <= std::min<std::size_t>(s.bytes.size(), 160); ++at)
            for (std::uint32_t value :
                 {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010001u, 0x0000FFFFu, 0x00002711u, 0u}) {
                ByteVector le = s.bytes, be = s.bytes;
                for (int b = 0; b < 4; ++b) {
                    le[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
                    be[at + b] = static_cast<std::uint8_t>(value >> (8 * (3 - b)));
                }
                ExpectWhole(Decode(le));
                ExpectWhole(Decode(be));
            }
    }
}

// Width and height fields of each format, set beyond the limit: refused before any picture is
// made (the allocation hook would turn the picture's allocation into an exception).
TEST_F(MalformedFiles, DimensionsBeyondTheLimitAreRefusedBeforeAllocating) {
    struct Field {
        const char* sample;
        std::size_t at;
        int bytes;
        bool bigEndian;
    } fields[] = {
        {"rgb.bmp", 18, 4, false},    {"rgb.bmp", 22, 4, false},    {"rle8.bmp", 18, 4, false},
        {"rgba.tga", 12, 2, false},   {"rgba.tga", 14, 2, false},   {"rgb.pcx", 8, 2, false},
        {"rgb.pcx", 10, 2, false},    {"rgba.psd", 14, 4, true},    {"rgba.psd", 18, 4, true},
        {"indexed.gif", 6, 2, false}, {"indexed.gif", 8, 2, false},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.sample) + " at " + std::to_string(f.at));
        const auto* s =
            &*std::find_if(samples_->begin(), samples_->end(), [&](const auto& x) { return x.name == f.sample; });
        ByteVector huge = s->bytes;
        const std::uint32_t value = kLimits.maxSide + 1;
        for (int b = 0; b < f.bytes; ++b)
            huge[f.at + b] = static_cast<std::uint8_t>(value >> (8 * (f.bigEndian ? f.bytes - 1 - b : b)));
        FailAllocationAfter(1);
        EXPECT_FALSE(Decode(huge));
        FailAllocationAfter(0);
    }
}

}  // namespace
}  // namespace orv::kit
