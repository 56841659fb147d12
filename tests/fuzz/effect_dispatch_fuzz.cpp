// Fuzz target: the effect dispatch. The input chooses a small picture, an effect (a catalogue
// name, or the input's own bytes as a name) and the 21 host values; every call must end in a
// defined state with no sanitizer report. Allocation failures are reported by the engine and
// are fine answers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "api/engine_instance.h"
#include "orvcore.h"
#include "process/effects/catalogue.h"

namespace {

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        // Mostly slider-like values, sometimes anything at all.
        return (v & 0x80000000u) != 0 ? static_cast<std::int32_t>(v) : static_cast<std::int32_t>(v % 1201) - 100;
    }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const int w = 1 + in.Byte() % 24, h = 1 + in.Byte() % 24;
    const auto catalogue = orv::effects::EffectCatalogue();
    const std::uint8_t choice = in.Byte();
    std::int32_t v[18];
    for (std::int32_t& x : v) x = in.Int();
    std::string name = choice < 240 ? catalogue[choice % catalogue.size()].name : in.Rest();
    orv::api::ResetEngineForTests();
    ORV_IPLInit(0);
    ORV_SetThreadCount(1 + choice % 3);
    ORV_CreateImage(nullptr, w, h, 16, 0);
    ORV_CreateLayer(1, w, h);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 37 + v[0]);
    ORV_LoadRGBA32(picture.data(), w * 4, 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    if ((choice & 1) != 0) {
        ORV_ClearMask(0x8000, 0x8000, 0x8000);
        ORV_EnableMask(1);
    }
    ORV_IPLImageProcess(v[0], name.c_str(), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                        v[13], v[14], v[15], v[16], v[17], v[1] & 0xFF, "");
    ORV_SetThreadCount(0);
    return 0;
}
