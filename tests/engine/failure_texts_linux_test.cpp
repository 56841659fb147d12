// The failure texts that depart from the "<name> Excpt" rule are the ones their exports record.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/failure_texts.h"
#include "kit/image_file.h"
#include "os/clipboard.h"
#include "support/desktop.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

static_assert(std::string_view(ORV_EXCPT(SetTool)) == "SetTool Excpt");

// True when the public header declares the export (built), false for one still to come.
bool Declared(std::string_view exportName) {
    std::ifstream in(fs::path(__FILE__).parent_path() / "../../include/orvcore.h");
    const std::string header{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(header.empty()) << "the public header was not found";
    return header.find("ORV_CALL " + std::string(exportName) + "(") != std::string::npos;
}

class FailureTexts : public EngineTest {
  protected:
    void TearDown() override {
        os::CloseClipboard();
        clipboardOwner_.reset();
        display_.Stop();
        if (!dir_.empty()) fs::remove_all(dir_);
        EngineTest::TearDown();
    }

    // A private display for the clipboard's texts, started once.
    void StartDisplay() {
        std::string why;
        if (displayUp_) return;
        displayUp_ = display_.Start("64x48x24", &why);
        ASSERT_TRUE(displayUp_) << why;
    }

    // Another program copies a PNG (xclip, kept until the test ends).
    void CopyPngElsewhere() {
        const std::string path = Picture();
        clipboardOwner_ = std::make_unique<BackgroundProgram>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path});
        TestClient client;
        ASSERT_TRUE(client.ok() && client.WaitForOwner("CLIPBOARD"));
    }

    // A small picture file to make previews of.
    std::string Picture() {
        dir_ = fs::temp_directory_path() / ("orv_ft_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::vector<std::uint8_t> rgba(8 * 6 * 4, 0x80);
        const std::string path = (dir_ / "source.png").string();
        EXPECT_TRUE(kit::WritePNG(path.c_str(), {rgba.data(), 8, 6, 4, 8 * 4}));
        return path;
    }

    fs::path dir_;
    PrivateDisplay display_;
    bool displayUp_ = false;
    std::unique_ptr<BackgroundProgram> clipboardOwner_;
};

// Each built export of the table, made to fail (mostly by the first allocation inside it
// failing) so that it records the text.
TEST_F(FailureTexts, EveryBuiltExportRecordsItsDepartingText) {
    const std::map<DepartingText, std::function<void()>> provoke = {
        {DepartingText::IPLImageProcess,
         [&] {
             MakeImage(4, 3);
             ORV_IPLAllocSrcBuffer32();
             ORV_IPLAllocDstBuffer32();
             kit::FailAllocationAfter(1);
             ORV_IPLImageProcess(0, "Median", 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
         }},
        {DepartingText::MakeThumbnail,
         [&] {
             const std::string source = Picture(), out = (dir_ / "thumb.bmp").string();
             kit::FailAllocationAfter(1);
             ORV_MakeThumbnail(source.c_str(), out.c_str());
         }},
        {DepartingText::GetRGBA32LayerCompressed,
         [&] {
             MakeImage(4, 3);
             std::vector<std::uint8_t> out(256);
             kit::FailAllocationAfter(1);
             ORV_GetRGBA32LayerCompressed(out.data(), 0, static_cast<int32_t>(out.size()), 1);
         }},
        {DepartingText::ToClipboardRect,
         [&] {
             MakeImage(4, 3);
             kit::FailAllocationAfter(1);  // the picture, before any display is asked for
             ORV_ToClipboardRect(0, 0, 2, 2);
         }},
        {DepartingText::FromClipboard,
         [&] {
             StartDisplay();
             CopyPngElsewhere();
             kit::FailAllocationAfter(1);  // the decoded picture
             ORV_FromClipboard();
         }},
        {DepartingText::FromClipboardInto,
         [&] {
             StartDisplay();
             MakeImage(4, 3);
             std::vector<std::uint8_t> picture(2 * 2 * 4, 9);
             ORV_RGBA32ToClipboard(picture.data(), 2, 2);
             kit::FailAllocationAfter(1);  // the row the paste is formed in
             ORV_FromClipboardInto(0, 0);
         }},
        {DepartingText::SaveUndoNoEntry,
         [&] {
             MakeImage(4, 3);  // no undo levels
             ORV_SaveUndoBuffer();
         }},
    };
    // Built, but nothing inside them can fail: every allocation in SaveUndoBuffer is absorbed
    // by its eviction (and ends in "SaveUndo no rgba"), releasing a table cannot fail, and the
    // vertical flip mirrors every layer in place without allocating.
    const DepartingText cannotFail[] = {DepartingText::SaveUndoBuffer, DepartingText::DeleteRandArrayBtye,
                                        DepartingText::IPLFlipVertical};

    for (const DepartingTextEntry& entry : kDepartingTexts) {
        SCOPED_TRACE(entry.text);
        if (std::find(std::begin(cannotFail), std::end(cannotFail), entry.which) != std::end(cannotFail)) continue;
        const auto how = provoke.find(entry.which);
        if (how == provoke.end()) {
            EXPECT_FALSE(Declared(entry.recordedBy)) << entry.recordedBy << " is built: make it fail here";
            continue;
        }
        api::ResetEngineForTests();
        how->second();
        kit::FailAllocationAfter(0);
        EXPECT_STREQ(ORV_GetLastError(), entry.text) << entry.recordedBy;
    }
}

}  // namespace
}  // namespace orv::test
