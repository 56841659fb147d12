#include "exchange/clipboard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "exchange/layer_picture.h"
#include "exchange/staging.h"
#include "kit/codecs/codecs.h"
#include "kit/dib.h"
#include "kit/image_write.h"
#include "layers/layer_table.h"
#include "os/clipboard.h"

namespace orv {

namespace {

// The most a paste reads from another program: a PNG of the largest picture, with room to spare.
constexpr std::size_t kMaxClipboardBytes = std::size_t{512} << 20;

// The memory of copies. The picture the clipboard let go of last is kept for the next copy of
// the same size, so that copying again and again does not wait each time for the system to
// clear fresh pages. At most one picture is kept.
class SpareMemory {
  public:
    static kit::Buffer<std::uint8_t> Take(std::size_t bytes) {
        {
            std::lock_guard lock(Mutex());
            kit::Buffer<std::uint8_t>& spare = Spare();
            if (spare.present() && spare.size() == bytes) return std::move(spare);
            spare.reset();
        }
        return kit::Buffer<std::uint8_t>::Allocate(bytes);
    }
    // Called on whichever thread lets the picture go.
    static void Give(kit::Buffer<std::uint8_t> memory) noexcept {
        std::lock_guard lock(Mutex());
        Spare() = std::move(memory);
    }
    static void Release() noexcept { Give({}); }

  private:
    // Made at the first Take, before any offer exists, so they outlive every offer.
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static kit::Buffer<std::uint8_t>& Spare() {
        static kit::Buffer<std::uint8_t> b;
        return b;
    }
};

kit::OwnedImage NewPicture(int width, int height) {
    kit::OwnedImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = SpareMemory::Take(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return picture;
}

// A copied picture on offer. Its PNG and BMP forms are made when another program first asks;
// the picture itself never changes, so this process's pastes read it as it is.
class PictureOffer final : public os::ClipboardOffer {
  public:
    explicit PictureOffer(kit::OwnedImage picture) : picture_(std::move(picture)) {}
    ~PictureOffer() override { SpareMemory::Give(std::move(picture_.pixels)); }

    kit::ImageView picture() { return picture_.view(); }

    std::span<const std::uint8_t> Encoded(os::ClipboardFormat format) noexcept override {
        Form& form = forms_[format == os::ClipboardFormat::Png ? 0 : 1];
        std::call_once(form.made, [&] {
            try {
                if (format == os::ClipboardFormat::Png) {
                    if (auto png = kit::EncodePNG(picture_.view())) form.bytes = std::move(*png);
                } else {
                    form.bytes = kit::RGBAToBMPFile(picture_.view());
                }
            } catch (...) {
                form.bytes.clear();  // memory ran out: this form cannot be had
            }
        });
        return form.bytes;
    }

  private:
    struct Form {
        std::once_flag made;
        std::vector<std::uint8_t> bytes;
    };
    kit::OwnedImage picture_;
    std::array<Form, 2> forms_;
};

void Offer(kit::OwnedImage picture) { os::OfferOnClipboard(std::make_shared<PictureOffer>(std::move(picture))); }

// The clipboard's picture: this process's own copy, or one decoded from another program's bytes.
struct ClipboardPicture {
    std::shared_ptr<PictureOffer> own;
    std::optional<kit::OwnedImage> decoded;

    kit::ImageView view() { return own ? own->picture() : decoded->view(); }
};

std::optional<ClipboardPicture> ReadClipboardPicture() {
    os::ClipboardContents contents = os::ReadClipboard(kMaxClipboardBytes);
    if (contents.status != os::ClipboardContents::Status::Picture) return std::nullopt;
    ClipboardPicture picture;
    picture.own = std::dynamic_pointer_cast<PictureOffer>(contents.own);
    if (!picture.own) {
        if (contents.format == os::ClipboardFormat::Png)
            picture.decoded = kit::DecodePNG(contents.bytes, kit::DecodeLimits{kMaxImageSide});
        else if (contents.format == os::ClipboardFormat::Dib)
            picture.decoded = kit::DIBToRGBA(contents.bytes);
        else
            picture.decoded = kit::BMPFileToRGBA(contents.bytes);
        if (!picture.decoded) return std::nullopt;
    }
    const kit::ImageView view = picture.view();
    if (view.width > kMaxImageSide || view.height > kMaxImageSide) return std::nullopt;
    return picture;
}

void CopyRect(EngineState& s, const kit::PixelRect& rect) {
    if (CurrentImageSlot(s) == nullptr || !kit::RectInside(rect, s.ImageWidth, s.ImageHeight)) return;
    kit::OwnedImage picture = NewPicture(rect.width(), rect.height());
    if (CurrentLayerPicture(s, rect, picture.view())) Offer(std::move(picture));
}

}  // namespace

void ReleaseSpareCopyMemory() noexcept { SpareMemory::Release(); }

void ToClipboard(EngineState& s) { CopyRect(s, {0, 0, s.ImageWidth, s.ImageHeight}); }

void RGBA32ToClipboard(EngineState& s, std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || !kit::DibBytes(width, height)) return;
    const kit::ImageView host{rgba, width, height, 4, static_cast<std::ptrdiff_t>(width) * 4};
    WeighAlphaByMask(s, host, 0, 0);
    kit::OwnedImage picture = NewPicture(width, height);
    std::memcpy(picture.pixels.data(), rgba, picture.pixels.size());
    Offer(std::move(picture));
}

void ToClipboardRect(EngineState& s, int x1, int y1, int x2, int y2) {
    const kit::PixelRect rect{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                              std::min(std::max(x1, x2), s.ImageWidth), std::min(std::max(y1, y2), s.ImageHeight)};
    if (rect.width() > 0 && rect.height() > 0) CopyRect(s, rect);
}

bool FromClipboard(EngineState& s) {
    auto picture = ReadClipboardPicture();
    if (!picture) return false;
    const kit::ImageView view = picture->view();
    CreateNewRGBA(s, view.width, view.height);
    if (!HasNewRGBA(s)) return false;
    std::memcpy(s.NewRGBA.pixels.data(), view.data, static_cast<std::size_t>(view.width) * view.height * 4);
    return true;
}

bool FromClipboardInto(EngineState& s, int x, int y) {
    // The staging picture ends empty whichever way the call ends.
    struct Emptied {
        EngineState& s;
        int width, height;
        ~Emptied() { ForgetNewRGBA(s, width, height); }
    } emptied{s, s.NewRGBA.width, s.NewRGBA.height};
    auto picture = ReadClipboardPicture();
    if (!picture) return false;
    const kit::ImageView view = picture->view();
    emptied.width = view.width;
    emptied.height = view.height;
    return PasteIntoCurrentLayer(s, view, x, y);
}

}  // namespace orv
