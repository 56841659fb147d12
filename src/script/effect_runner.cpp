/*
 * Builds a list of numbered effects, from calls or from a script file, and runs it over a picture
 * in place. Both sources fill the same script_, and both RunOnImage and ExecuteScript end in
 * RunEffects. Three flags keep the call order: Start opens the run, a load must succeed before
 * InitBuffers can mark it ready, and only then does ExecuteScript draw.
 */
#include "script/effect_runner.h"

#include <algorithm>
#include <cstring>

#include "kit/buffer.h"
#include "script/script_file.h"

namespace orv::script {

namespace {

// out = before + (after - before) x opacity / 100, rounded half up, for every byte.
void MixWithBefore(const kit::ImageView& picture, const kit::Buffer<std::uint8_t>& before, int opacity) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* out = picture.row(y);
        const std::uint8_t* in = before.data() + static_cast<std::size_t>(y) * rowBytes;
        // Before 10 and after 20 at opacity 25 give (750 + 500 + 50) / 100 = 13, the exact 12.5
        // rounded up.
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i] = static_cast<std::uint8_t>((in[i] * (100 - opacity) + out[i] * opacity + 50) / 100);
    }
}

}  // namespace

// Stops at the first failure, and the effects already run stay in the picture. An unknown number
// fails the list even when disabled, as the lookup comes before the skip.
bool RunEffects(const std::vector<ScriptEffect>& effects, const kit::ImageView& picture) {
    if (picture.empty() || picture.bytesPerPixel != 4) return false;
    for (const ScriptEffect& e : effects) {
        const EffectEntry* entry = FindEffect(e.number);
        if (entry == nullptr) return false;
        // The setters store values as given; they are held to their ranges here, before the tests
        // below read them.
        const EffectValues v = HeldToRanges(*entry, e.values);
        const int opacity = v[kOpacityValue];
        if (v[kEnabledValue] == 0 || opacity == 0) continue;
        kit::Buffer<std::uint8_t> before;
        // Effects work in place, so partial opacity needs the pixels from just before this effect.
        // Rows are copied singly because the copy is packed, while the picture's stride may be
        // wider.
        if (opacity < 100) {
            const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
            before = kit::Buffer<std::uint8_t>::Allocate(rowBytes * static_cast<std::size_t>(picture.height));
            for (int y = 0; y < picture.height; ++y)
                std::memcpy(before.data() + static_cast<std::size_t>(y) * rowBytes, picture.row(y), rowBytes);
        }
        if (!entry->run(picture, v)) return false;
        if (before) MixWithBefore(picture, before, opacity);
    }
    return true;
}

bool EffectRun::Start() {
    // A second Start drops the script built so far.
    Finish();
    started_ = true;
    return true;
}

bool EffectRun::AddEffect(int number, int enabled) {
    if (!started_ || script_.effects.size() >= static_cast<std::size_t>(kMaxEffects)) return false;
    const EffectEntry* entry = FindEffect(number);
    if (entry == nullptr) return false;
    ScriptEffect e{number, DefaultValues(*entry)};
    e.values[kEnabledValue] = enabled;
    script_.effects.push_back(e);
    return true;
}

void EffectRun::SetEffectValue(int effect, int index, int value) {
    if (!started_ || effect < 0 || static_cast<std::size_t>(effect) >= script_.effects.size()) return;
    if (index < 0 || index >= kValueCount) return;
    script_.effects[static_cast<std::size_t>(effect)].values[static_cast<std::size_t>(index)] = value;
}

bool EffectRun::RunOnImage(const kit::ImageView& picture) {
    if (!started_ || script_.effects.empty()) return false;
    return RunEffects(script_.effects, picture);
}

bool EffectRun::LoadScriptFromFile(const char* path) {
    if (!started_) return false;
    const auto bytes = ReadFileStart(path, kMaxScriptFileBytes);
    if (!bytes) return false;
    auto parsed = ParseScript(*bytes);
    if (!parsed) return false;
    // Parsed apart first, so a refused file leaves the old script and flags alone. After a new
    // load, InitBuffers must be called again.
    script_ = std::move(*parsed);
    loaded_ = true;
    ready_ = false;
    return true;
}

void EffectRun::InitBuffers() {
    if (started_ && loaded_) ready_ = true;
}

bool EffectRun::ReadScriptHeaderFromFile(const char* path, ScriptHeader& header) {
    header.fill(0);
    if (!started_) return false;
    const auto bytes = ReadFileStart(path, kHeaderBytes);
    if (!bytes || bytes->size() < kHeaderBytes) return false;
    std::memcpy(header.data(), bytes->data(), kHeaderBytes);
    return true;
}

bool EffectRun::ExecuteScript(const kit::ImageView& canvas) {
    if (!started_ || !ready_ || canvas.empty() || canvas.bytesPerPixel != 4) return false;
    if (canvas.width != script_.width || canvas.height != script_.height) return false;
    // The background covers every pixel first, so a failing effect leaves the canvas painted, not
    // as it was.
    for (int y = 0; y < canvas.height; ++y) {
        std::uint8_t* row = canvas.row(y);
        for (int x = 0; x < canvas.width; ++x) std::memcpy(row + x * 4, script_.background.data(), 4);
    }
    return RunEffects(script_.effects, canvas);
}

void EffectRun::Finish() {
    started_ = loaded_ = ready_ = false;
    script_ = Script{};
}

}  // namespace orv::script
