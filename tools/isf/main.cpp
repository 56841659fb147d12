// orvcore_isf: turns the readable form of an effect script (script_text.h) into a script file
// and back.
//
//   orvcore_isf compile SOURCE.txt OUT.isf
//   orvcore_isf decompile FILE.isf [OUT.txt]     (standard output without OUT.txt)
//   orvcore_isf render FILE.isf OUT.png          the picture the script draws
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "kit/buffer.h"
#include "kit/image_write.h"
#include "script/effect_runner.h"
#include "script/script_file.h"
#include "script_text.h"

namespace {

int Usage() {
    std::cerr << "usage: orvcore_isf compile SOURCE.txt OUT.isf\n"
                 "       orvcore_isf decompile FILE.isf [OUT.txt]\n"
                 "       orvcore_isf render FILE.isf OUT.png\n";
    return 2;
}

// The target is opened, and thereby emptied, only after parsing and serialising have both
// succeeded, so a bad source leaves an existing output file as it was.
int Compile(const char* source, const char* target) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = orv::tools::ParseScriptText(text.str(), error);
    if (!script) {
        std::cerr << source << ": " << error << '\n';
        return 1;
    }
    // Text that parses can still be turned down here, which is why this step has its own message.
    const auto bytes = orv::script::WriteScript(*script);
    if (!bytes) {
        std::cerr << source << ": not a script the runner reads\n";
        return 1;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
        std::cerr << target << ": cannot be written\n";
        return 1;
    }
    return 0;
}

int Decompile(const char* file, const char* target) {
    const auto bytes = orv::script::ReadFileStart(file, orv::script::kMaxScriptFileBytes);
    // Parsing is skipped when the read gave nothing, so an unreadable file and a malformed one
    // both end as an empty script and share one message.
    const auto script = bytes ? orv::script::ParseScript(*bytes) : std::nullopt;
    if (!script) {
        std::cerr << file << ": not a script file the runner reads\n";
        return 1;
    }
    const std::string text = orv::tools::ScriptToText(*script);
    if (target == nullptr) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}

// The script's picture as the runner draws it, written as PNG (R, G, B, A).
int Render(const char* file, const char* target) {
    orv::script::EffectRun run;
    orv::script::ScriptHeader header{};
    if (!run.Start() || !run.LoadScriptFromFile(file) || !run.ReadScriptHeaderFromFile(file, header)) {
        std::cerr << file << ": not a script file the runner reads\n";
        return 1;
    }
    // The script must be loaded by now, since the canvas size below is taken from it.
    run.InitBuffers();
    const int w = run.script().width, h = run.script().height;
    // Widening before the multiplication keeps the product out of int range: 30000 x 30000 x 4 is
    // 3,600,000,000, above the 2,147,483,647 a 32-bit int holds.
    auto pixels = orv::kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w) * h * 4);
    const orv::kit::ImageView canvas{pixels.data(), w, h, 4, static_cast<std::ptrdiff_t>(w) * 4};
    if (!run.ExecuteScript(canvas)) {
        std::cerr << file << ": the script did not run\n";
        return 1;
    }
    // Swaps the first and third byte of each pixel, so 10, 20, 30, 255 becomes 30, 20, 10, 255.
    // The canvas view points at this same memory, so the PNG writer sees the new order.
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    orv::kit::FileDest out(target);
    // Finish receives the encoder's result, and its own answer alone decides whether the file
    // counts as written.
    if (!out.Finish(orv::kit::WritePNG(out, canvas, nullptr))) {
        std::cerr << target << ": cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name counts in argc, so two paths make 4. The count is tested first, so
    // argv[1] is read only when it exists.
    if (argc == 4 && std::string(argv[1]) == "compile") return Compile(argv[2], argv[3]);
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "decompile")
        return Decompile(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 4 && std::string(argv[1]) == "render") return Render(argv[2], argv[3]);
    return Usage();
}
