// PDF output checked by independent readers: qpdf --check for the structure, pdfinfo for the
// pages and their sizes, pdftoppm for the rendered pixels (border, background and picture).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/image_file.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"
#include "support/movie_tools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Builds PDF files from small pictures through the I2PDF calls and has command-line tools judge
// the result. Pictures are written to a scratch folder and added to the engine's list; making the
// document consumes that list, and a successful run also deletes the picture files, so each test
// creates and adds its pictures anew. The finished file is then checked as text, as extracted
// images or as rendered pixels. This struct holds one rendered page as tightly packed RGB rows;
// its accessor does no bounds check, so tests assert the page size before they read.
struct Rendered {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Makes the input pictures and renders the output pages, both in one scratch folder that belongs
// to the fixture object.
class PdfExport : public EngineTest {
  protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    // A picture file of known pixels: R from x, G from y, B fixed; alpha as given.
    std::string Picture(const std::string& name, int w, int h, std::uint8_t blue, std::uint8_t alpha = 255) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                // The cast wraps from x = 32 on; the pictures used here are at most 30 wide, so
                // the largest value is 29 x 8 = 232 and each column has its own red.
                p[0] = static_cast<std::uint8_t>(x * 8);
                p[1] = static_cast<std::uint8_t>(y * 8);
                p[2] = blue;
                p[3] = alpha;
            }
        const std::string path = Path(name);
        const std::string ext = fs::path(name).extension().string();
        // PNG is the format here that keeps alpha. Other extensions go through the RGB24 writer,
        // so the alpha argument has no effect on them, and their extension must be one that writer
        // knows.
        if (ext == ".png") {
            EXPECT_EQ(ORV_WriteToFileRGBA32(rgba.data(), w, h, path.c_str(), ".png", 96), 1);
        } else {
            std::vector<std::uint8_t> rgb;
            // Every fourth byte is alpha; skipping it packs the rest as RGB.
            for (std::size_t i = 0; i < rgba.size(); ++i)
                if (i % 4 != 3) rgb.push_back(rgba[i]);
            EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), w, h, path.c_str(), ext.c_str(), 96), 1);
        }
        return path;
    }

    // Page `page` rendered by pdftoppm.
    Rendered Render(const std::string& pdf, int page, int dpi = 96) {
        // With -singlefile the tool adds no page number, so the output is always render.ppm and a
        // later call overwrites an earlier page. The pixels must therefore be read into memory
        // before the next call, as is done here.
        const std::string prefix = Path("render");
        CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                      std::to_string(page) + " -singlefile '" + pdf + "' '" + prefix + "' 2>&1");
        std::ifstream in(prefix + ".ppm", std::ios::binary);
        Rendered r;
        std::string magic;
        int maxValue = 0;
        in >> magic >> r.width >> r.height >> maxValue;
        // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
        // general would also swallow leading pixel bytes that happen to equal a space or newline.
        in.get();
        // An output that is missing or of another kind gives a 0 x 0 page, which the callers' size
        // assertions then reject.
        if (magic != "P6" || maxValue != 255) return {};
        r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
        in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
        return r;
    }

    ScratchDir folder_;
    // Initialised from folder_, so it has to stay declared after it.
    const std::string dir_ = folder_.Folder();
};

bool QpdfAccepts(const std::string& pdf) {
    // qpdf also exits with a non-zero status for mere warnings, so a file it can repair is not
    // accepted.
    return std::system(("qpdf --check '" + pdf + "' > /dev/null 2>&1").c_str()) == 0;
}

TEST_F(PdfExport, EachPictureBecomesAPageAtNinetySixDpiFramedInGrey) {
    const std::string first = Picture("first.png", 30, 20, 100);
    const std::string second = Picture("second.bmp", 24, 24, 200);
    EXPECT_EQ(ORV_I2PDF_AddImage(first.c_str()), 1);
    EXPECT_EQ(ORV_I2PDF_AddImage(second.c_str()), 1);
    const std::string pdf = Path("out.pdf");
    ASSERT_EQ(ORV_I2PDF_MakePDF(pdf.c_str()), 1);

    EXPECT_TRUE(QpdfAccepts(pdf));
    // pdfinfo's lines with their runs of spaces made single.
    std::string info;
    for (char c : CommandOutput("pdfinfo -f 1 -l 2 '" + pdf + "'"))
        if (c != ' ' || info.empty() || info.back() != ' ') info += c;
    // The search texts hold single spaces, so they depend on the squeezing above and not on
    // pdfinfo's column widths.
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    // (30 + 2 x 20) x 0.75 by (20 + 2 x 20) x 0.75 points.
    EXPECT_NE(info.find("Page 1 size: 52.5 x 45 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 48 x 48 pts"), std::string::npos) << info;

    // The stored picture is exactly the file's, at 96 pixels per inch.
    const std::string images = CommandOutput("pdfimages -list '" + pdf + "'");
    // Three components of 8 bits, with an encoding column of "image" and not "jpeg", show that the
    // pixels were not recompressed with loss; the final "no" means no interpolation.
    EXPECT_NE(images.find("rgb     3   8  image  no"), std::string::npos) << images;
    EXPECT_NE(images.find(" 96    96 "), std::string::npos) << images;
    CommandOutput("pdfimages -png -f 1 -l 1 '" + pdf + "' '" + Path("stored") + "'");
    // pdfimages numbers its output from 000 after the given prefix.
    const auto stored = kit::ReadImageToRGBA(Path("stored-000.png").c_str());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->width, 30);
    ASSERT_EQ(stored->height, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const std::uint8_t* p = stored->pixels.data() + (y * 30 + x) * 4;
            ASSERT_EQ(p[0], x * 8);
            ASSERT_EQ(p[1], y * 8);
            ASSERT_EQ(p[2], 100);
        }

    // Rendered at four times 96 dots per inch, where the renderer replicates pixels instead of
    // smoothing them: every picture pixel is a 4 x 4 block inside an exact grey border (the
    // renderer may round the picture's edge one pixel outwards).
    const Rendered page = Render(pdf, 1, 384);
    // The page is 70 x 60 pixels with its border of 20 on each side, times four.
    ASSERT_EQ(page.width, 280);
    ASSERT_EQ(page.height, 240);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // The border is 20 x 4 = 80 wide and the picture 120 x 80, so it covers x from 80 to
            // 199 and y from 80 to 159. The edge test leaves out column 200 and row 160 beside it.
            const bool inside = x >= 80 && x < 200 && y >= 80 && y < 160;
            const bool edge = !inside && x >= 80 && x <= 200 && y >= 80 && y <= 160;
            if (edge) continue;
            // The integer division maps each block of four back to one source pixel: x = 87 gives
            // 7 / 4 = 1, so red is 8.
            const int want[3] = {inside ? (x - 80) / 4 * 8 : 196, inside ? (y - 80) / 4 * 8 : 196, inside ? 100 : 196};
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(page.at(x, y)[c], want[c]) << "at " << x << ", " << y << " channel " << c;
        }
    // Converted pictures are deleted; the list starts empty again.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(ORV_I2PDF_MakePDF(Path("again.pdf").c_str()), 0);
    EXPECT_FALSE(fs::exists(Path("again.pdf")));
}

TEST_F(PdfExport, TransparentPixelsShowTheBackground) {
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("clear.png", 8, 8, 50, 0).c_str()), 1);
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("half.png", 8, 8, 50, 128).c_str()), 1);
    const std::string pdf = Path("out.pdf");
    ASSERT_EQ(ORV_I2PDF_MakePDF(pdf.c_str()), 1);
    EXPECT_TRUE(QpdfAccepts(pdf));
    // Transparency came into PDF with version 1.4, so the header must not claim less.
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("PDF version:     1.4"), std::string::npos);
    const Rendered clear = Render(pdf, 1);
    // 8 + 2 x 20 = 48 pixels at 96 dpi; the picture covers 20 to 27, so (24, 24) lies well inside
    // it.
    ASSERT_EQ(clear.width, 48);
    EXPECT_EQ(clear.at(24, 24)[0], 196);
    EXPECT_EQ(clear.at(24, 24)[2], 196);
    // Half covered: blue 50 over grey 196 gives about 123.
    const Rendered half = Render(pdf, 2);
    EXPECT_NEAR(half.at(24, 24)[2], 196 + (50 - 196) * 128 / 255.0, 2);
}

TEST_F(PdfExport, ASlideshowOpensFullScreenWithBoxTransitionsAndPageDurations) {
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("a.png", 10, 10, 0).c_str()), 1);
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("b.jpg", 10, 10, 0).c_str()), 1);
    const std::string pdf = Path("show.pdf");
    ASSERT_EQ(ORV_I2PDF_MakePDFSlideshow(pdf.c_str()), 1);
    EXPECT_TRUE(QpdfAccepts(pdf));
    // The page dictionaries as qpdf writes them out in plain text.
    const std::string text = CommandOutput("qpdf --qdf --object-streams=disable '" + pdf + "' -");
    EXPECT_NE(text.find("/PageMode /FullScreen"), std::string::npos);
    std::size_t transitions = 0;
    // Stepping one past each match lets the search move on; it ends when find returns npos. One
    // transition is expected for each of the two pages.
    for (std::size_t at = 0; (at = text.find("/Trans <<", at)) != std::string::npos; ++at) ++transitions;
    EXPECT_EQ(transitions, 2u);
    EXPECT_NE(text.find("/S /Box"), std::string::npos);
    EXPECT_NE(text.find("/M /I"), std::string::npos);
    EXPECT_NE(text.find("/D 1"), std::string::npos);
    EXPECT_NE(text.find("/Dur 4"), std::string::npos);
    // A plain document has none of it.
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("c.png", 10, 10, 0).c_str()), 1);
    ASSERT_EQ(ORV_I2PDF_MakePDF(Path("plain.pdf").c_str()), 1);
    const std::string plain = CommandOutput("qpdf --qdf --object-streams=disable '" + Path("plain.pdf") + "' -");
    EXPECT_EQ(plain.find("/Trans"), std::string::npos);
    EXPECT_EQ(plain.find("/FullScreen"), std::string::npos);
}

TEST_F(PdfExport, FilesThatAreNoPictureAreNotAdded) {
    std::ofstream(Path("notes.txt")) << "not a picture";
    EXPECT_EQ(ORV_I2PDF_AddImage(nullptr), 0);
    EXPECT_EQ(ORV_I2PDF_AddImage(Path("missing.png").c_str()), 0);
    EXPECT_EQ(ORV_I2PDF_AddImage(Path("notes.txt").c_str()), 0);
    EXPECT_EQ(ORV_I2PDF_AddImage(dir_.c_str()), 0);
    // A rejected file must not enter the list, where it would make a later conversion fail.
    EXPECT_TRUE(state().pdf.Images.empty());
}

TEST_F(PdfExport, AFailedConversionLeavesNoFileAndKeepsThePictures) {
    const std::string kept = Picture("kept.png", 8, 8, 0);
    struct Case {
        const char* what;
        std::string output;
        bool removeOnePicture;
    };
    const Case cases[] = {
        {"a null path", "", false},
        {"an unwritable path", Path("no/such/folder/out.pdf"), false},
        {"a folder", dir_, false},
        {"a picture gone since it was added", Path("out.pdf"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied after each attempt, so both pictures are added again in each round,
        // and gone.png is also written again because the last case removes it.
        ASSERT_EQ(ORV_I2PDF_AddImage(kept.c_str()), 1);
        const std::string gone = Picture("gone.png", 8, 8, 0);
        ASSERT_EQ(ORV_I2PDF_AddImage(gone.c_str()), 1);
        // Removing it after it was accepted makes the conversion itself fail, not the adding.
        if (c.removeOnePicture) fs::remove(gone);
        EXPECT_EQ(ORV_I2PDF_MakePDF(c.output.empty() ? nullptr : c.output.c_str()), 0);
        // The folder case is left out because its output path is the scratch folder, which exists
        // and must stay.
        if (!c.output.empty() && c.output != dir_) {
            EXPECT_FALSE(fs::exists(c.output));
        }
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_TRUE(state().pdf.Images.empty());  // the list is emptied all the same
    }
    EXPECT_EQ(ORV_I2PDF_Reset(), 1);
}

TEST_F(PdfExport, RunningOutOfMemoryRecordsTheTextAndEmptiesTheList) {
    ASSERT_EQ(ORV_I2PDF_AddImage(Picture("a.png", 8, 8, 0).c_str()), 1);
    kit::FailAllocationAfter(1);
    EXPECT_EQ(ORV_I2PDF_MakePDF(Path("out.pdf").c_str()), 0);
    // Switched off before the checks, so that the failure stays confined to the conversion.
    kit::FailAllocationAfter(0);
    EXPECT_STREQ(ORV_GetLastError(), "I2PDF_MakePDF Excpt");
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
    EXPECT_TRUE(fs::exists(Path("a.png")));
    EXPECT_TRUE(state().pdf.Images.empty());
}

}  // namespace
}  // namespace orv::test
