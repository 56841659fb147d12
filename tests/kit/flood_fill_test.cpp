/*
 * Checks region filling and whole-picture recolouring on small pictures whose right answer can be
 * read off or computed plainly. Hand-drawn letter pictures are turned into bytes, painted with the
 * colour 1, 2, 3 and turned back into text, so that a failure shows the shape that was filled.
 * Random pictures are then compared with a simple search or a test of each pixel, at each SIMD
 * level. The tolerance is compared with a squared colour distance, and alpha is checked apart from
 * the colour because the caller chooses whether it is written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <queue>
#include <random>
#include <vector>

#include "kit/colour_word.h"
#include "kit/flood_fill.h"
#include "support/simd_levels.h"

namespace orv::kit {
namespace {

using test::ForEachSimdLevel;

// A 4-byte picture from rows of single-letter colours: '.' white, '#' black, 'r' red, 'g' near
// red (distance 3 from it).
std::vector<std::uint8_t> FromRows(const std::vector<const char*>& rows) {
    // The rows are packed without padding, so callers pass a stride of 4 times the row length.
    std::vector<std::uint8_t> out;
    for (const char* r : rows)
        for (const char* c = r; *c; ++c) {
            // Alpha starts at 77, a value the fills here don't write, so a test can tell kept
            // alpha from written alpha. The letters below change only colour bytes.
            std::uint8_t px[4] = {255, 255, 255, 77};
            if (*c == '#') px[0] = px[1] = px[2] = 0;
            if (*c == 'r') px[1] = px[2] = 0;
            // Each channel is 1 away from red's 255, 0, 0, so the squared distance is 1 + 1 + 1 =
            // 3.
            if (*c == 'g') px[0] = 254, px[1] = 1, px[2] = 1;
            out.insert(out.end(), px, px + 4);
        }
    return out;
}

// Draws 'F' for a pixel with the fill colour 1, 2, 3 and '-' for others, ignoring alpha, so the
// same text serves for both alpha modes. It expects 4-byte pixels in packed rows.
std::string ToRows(const std::vector<std::uint8_t>& bytes, int width) {
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        s += bytes[i] == 1 && bytes[i + 1] == 2 && bytes[i + 2] == 3 ? 'F' : '-';
        // The slash follows the last pixel of a row: at width 5, the pixel with index 4 gives (4 +
        // 1) % 5 == 0.
        if ((i / 4 + 1) % static_cast<std::size_t>(width) == 0) s += '/';
    }
    return s;
}

TEST(FloodFill, FillsTheFourConnectedRegionOnly) {
    auto p = FromRows({"..#..", "#.#.#", ".#..."});
    const ImageView v{p.data(), 5, 3, 4, 20};
    ASSERT_TRUE(FloodFill(v, 0, 0, MakeWord(1, 2, 3, 9), 0, AlphaWrite::Keep));
    // From (0, 0) the fill reaches (1, 0) and then (1, 1), where walls stand left, right and
    // below. The white pixels at (0, 2) and (2, 2) touch (1, 1) only by a corner and stay.
    EXPECT_EQ(ToRows(p, 5), "FF---/-F---/-----/") << "diagonal neighbours and walls stop the fill";
    EXPECT_EQ(p[3], 77) << "alpha kept";
    ASSERT_TRUE(FloodFill(v, 3, 1, MakeWord(1, 2, 3, 9), 0, AlphaWrite::Write));
    EXPECT_EQ(ToRows(p, 5), "FF-FF/-F-F-/--FFF/");
    EXPECT_EQ(p[(1 * 5 + 3) * 4 + 3], 9) << "alpha written";
}

// The 'g' between the two reds is the only bridge in the top row. At tolerance 2 its distance of 3
// stops the fill at the seed; at 3 it is crossed and the far red is reached. The white middle row
// keeps the bottom reds out in both cases.
TEST(FloodFill, ToleranceIsInclusiveOnTheSquaredDistance) {
    auto p = FromRows({"rgr", "...", "rrr"});
    const ImageView v{p.data(), 3, 3, 4, 12};
    // Copied before the first fill, so the second tolerance starts from an unpainted picture.
    auto q = p;
    const ImageView w{q.data(), 3, 3, 4, 12};
    ASSERT_TRUE(FloodFill(v, 0, 0, MakeWord(1, 2, 3), 2, AlphaWrite::Keep));
    EXPECT_EQ(ToRows(p, 3), "F--/---/---/");
    ASSERT_TRUE(FloodFill(w, 0, 0, MakeWord(1, 2, 3), 3, AlphaWrite::Keep));
    EXPECT_EQ(ToRows(q, 3), "FFF/---/---/");
}

TEST(FloodFill, AFillColourWithinToleranceDoesNotRevisitAndEdgeSeedsWork) {
    std::vector<std::uint8_t> p(64 * 64 * 3, 100);
    const ImageView v{p.data(), 64, 64, 3, 64 * 3};
    // The new colour differs from the old by 1 in a single channel and so still matches after
    // painting. The fill must therefore remember where it has been instead of relying on painted
    // pixels to stop matching. The seed is the last pixel, so the spread runs up and to the left.
    ASSERT_TRUE(FloodFill(v, 63, 63, MakeWord(101, 100, 100), kMaxColourDistance, AlphaWrite::Write));
    for (std::size_t i = 0; i < p.size(); i += 3) ASSERT_EQ(p[i], 101);
    // A seed one past the right edge, a seed above the top and an empty view are refused with
    // false, unlike a valid call that happens to match nothing.
    EXPECT_FALSE(FloodFill(v, 64, 0, 0, 0, AlphaWrite::Keep));
    EXPECT_FALSE(FloodFill(v, 0, -1, 0, 0, AlphaWrite::Keep));
    EXPECT_FALSE(FloodFill(ImageView{}, 0, 0, 0, 0, AlphaWrite::Keep));
    EXPECT_TRUE(FloodFill(v, 0, 0, 0, -1, AlphaWrite::Keep)) << "a negative tolerance matches nothing";
    EXPECT_EQ(p[0], 101);
}

// The fill must agree with a plain breadth-first search on pictures full of small regions.
TEST(FloodFill, AgreesWithABreadthFirstSearch) {
    // A fixed seed makes failures repeatable. The generator lives outside the lambda and runs on
    // from one level to the next, so the levels see different pictures.
    std::mt19937 rng(5);
    ForEachSimdLevel([&](simd::Level) {
        for (int round = 0; round < 30; ++round) {
            const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
            std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 4));
            // Channels take only 0, 40 or 80, which makes many equal neighbours and small regions.
            // One step in one channel is a squared distance of 1600 and in two channels 3200, so
            // tolerances below 4000 fall on either side of both.
            for (auto& b : p) b = static_cast<std::uint8_t>(rng() % 3 * 40);
            const int sx = static_cast<int>(rng() % static_cast<unsigned>(w)),
                      sy = static_cast<int>(rng() % static_cast<unsigned>(h));
            const std::int64_t t = rng() % 4000;
            auto at = [&](int x, int y) { return &p[static_cast<std::size_t>((y * w + x) * 4)]; };
            // Pixels are marked when queued, not when taken out, so each enters the queue at most
            // once.
            std::vector<char> expected(static_cast<std::size_t>(w * h), 0);
            const std::uint8_t* seed = at(sx, sy);
            const int r = seed[0], g = seed[1], b = seed[2];
            std::queue<std::pair<int, int>> q;
            q.push({sx, sy});
            expected[static_cast<std::size_t>(sy * w + sx)] = 1;
            while (!q.empty()) {
                auto [x, y] = q.front();
                q.pop();
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || expected[static_cast<std::size_t>(ny * w + nx)])
                        continue;
                    const std::uint8_t* n = at(nx, ny);
                    // The comparison is with the seed's colour, not the neighbour's, so a slow
                    // drift of colours can't carry the region away.
                    if (ColourDistance(n[0], n[1], n[2], r, g, b) > t) continue;
                    expected[static_cast<std::size_t>(ny * w + nx)] = 1;
                    q.push({nx, ny});
                }
            }
            auto filled = p;
            ASSERT_TRUE(FloodFill(ImageView{filled.data(), w, h, 4, w * 4}, sx, sy, MakeWord(1, 2, 3, 4), t,
                                  AlphaWrite::Write));
            for (int i = 0; i < w * h; ++i) {
                const std::uint8_t* f = &filled[static_cast<std::size_t>(i * 4)];
                // The source bytes are 0, 40 or 80, so an unpainted pixel can't be mistaken for 1,
                // 2, 3, 4.
                const bool painted = f[0] == 1 && f[1] == 2 && f[2] == 3 && f[3] == 4;
                ASSERT_EQ(painted, expected[static_cast<std::size_t>(i)] == 1) << "round " << round << " pixel " << i;
                if (!painted) {
                    ASSERT_EQ(0, std::memcmp(f, &p[static_cast<std::size_t>(i * 4)], 4));
                }
            }
        }
    });
}

// The four matching corners have no matching neighbour, so a fill would take just one of them;
// replacing takes all four. At tolerance 3 the 'g' corners match red as well.
TEST(ColorReplace, RecoloursEveryMatchAnywhere) {
    auto p = FromRows({"r.g", ".#.", "g.r"});
    const ImageView v{p.data(), 3, 3, 4, 12};
    ASSERT_TRUE(ColorReplace(v, MakeWord(255, 0, 0), MakeWord(1, 2, 3, 200), 3, AlphaWrite::Keep));
    EXPECT_EQ(ToRows(p, 3), "F-F/---/F-F/");
    EXPECT_EQ(p[3], 77);
    // Replaces the colour with itself, so the alpha byte is all that can change.
    ASSERT_TRUE(ColorReplace(v, MakeWord(1, 2, 3), MakeWord(1, 2, 3, 200), 0, AlphaWrite::Write));
    EXPECT_EQ(p[3], 200);
    EXPECT_TRUE(ColorReplace(v, 0x123456, 0, -1, AlphaWrite::Keep)) << "nothing matched is still done";
    // One byte a pixel has no separate colour channels to compare, and the call is refused.
    EXPECT_FALSE(ColorReplace(ImageView{p.data(), 3, 3, 1, 3}, 0, 0, 0, AlphaWrite::Keep));
}

// Rows long enough for the vector loop, colours on both sides of the tolerance.
TEST(ColorReplace, WideRowsMatchThePixelTestAtEveryLevel) {
    // An odd width leaves pixels over after vector steps of any even number of pixels, so the
    // row's tail is tested too.
    constexpr int kW = 203, kH = 3;
    std::mt19937 rng(9);
    std::vector<std::uint8_t> p(kW * kH * 4);
    // Bytes run from 100 to 108, at most 4 from the target 104. Differences of 4, 2, 0 give 16 + 4
    // = 20, just within the tolerance; 4, 2, 1 give 21, just outside.
    for (auto& b : p) b = static_cast<std::uint8_t>(100 + rng() % 9);
    const std::int64_t t = 20;
    ForEachSimdLevel([&](simd::Level) {
        for (AlphaWrite alpha : {AlphaWrite::Keep, AlphaWrite::Write}) {
            auto q = p;
            ASSERT_TRUE(ColorReplace(ImageView{q.data(), kW, kH, 4, kW * 4}, MakeWord(104, 104, 104),
                                     MakeWord(1, 2, 3, 4), t, alpha));
            for (std::size_t i = 0; i < std::size_t{kW * kH}; ++i) {
                const std::uint8_t* o = &p[i * 4];
                const bool within = ColourDistance(o[0], o[1], o[2], 104, 104, 104) <= t;
                // A match takes the new colour, and the new alpha only in Write mode; a miss keeps
                // its four source bytes.
                const std::uint8_t want[4] = {within ? std::uint8_t{1} : o[0], within ? std::uint8_t{2} : o[1],
                                              within ? std::uint8_t{3} : o[2],
                                              within && alpha == AlphaWrite::Write ? std::uint8_t{4} : o[3]};
                ASSERT_EQ(std::memcmp(&q[i * 4], want, 4), 0) << "pixel " << i;
            }
        }
    });
}

}  // namespace
}  // namespace orv::kit
