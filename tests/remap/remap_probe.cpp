// A command-line face of the distortions, for check_remap.py: reads a raw 4-byte picture,
// runs one runner distortion or one kit transform on it and writes the raw result.
//
//   remap_probe W H IN OUT runner EFFECT NUMBER=VALUE ...
//   remap_probe W H IN OUT kit SAMPLING NAME ARG ...
//
// The kit names and their arguments (after the width and height) are those of the transform
// list: spin R A CX CY, spinwave R A K CX CY, pinch R S CX CY, lens R CX CY,
// ripple R L A CX CY EDGE, wave A L EDGE, zigzag A L EDGE, wow R EDGE,
// elliptical A B CX CY EDGE, polygon S1X S1Y .. S4X S4Y T1X T1Y .. T4X T4Y (into a zeroed
// destination, edges antialiased).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "kit/distort/polygon_warp.h"
#include "kit/transform.h"
#include "script/effect_runner.h"

namespace {

double Arg(char** argv, int i) { return std::strtod(argv[i], nullptr); }
int IntArg(char** argv, int i) { return static_cast<int>(std::strtol(argv[i], nullptr, 10)); }

bool Transform(orv::kit::TransformList& list, int w, int h, const std::string& name, int argc, char** argv, int at) {
    auto has = [&](int n) { return argc - at == n; };
    if (name == "spin" && has(4))
        return list.AddSpin(w, h, Arg(argv, at), Arg(argv, at + 1), IntArg(argv, at + 2), IntArg(argv, at + 3));
    if (name == "spinwave" && has(5))
        return list.AddSpinWave(w, h, Arg(argv, at), Arg(argv, at + 1), Arg(argv, at + 2), IntArg(argv, at + 3),
                                IntArg(argv, at + 4));
    if (name == "pinch" && has(4))
        return list.AddPinch(w, h, Arg(argv, at), Arg(argv, at + 1), IntArg(argv, at + 2), IntArg(argv, at + 3));
    if (name == "lens" && has(3)) return list.AddLens(w, h, Arg(argv, at), IntArg(argv, at + 1), IntArg(argv, at + 2));
    if (name == "ripple" && has(6))
        return list.AddRipple(w, h, Arg(argv, at), Arg(argv, at + 1), Arg(argv, at + 2), Arg(argv, at + 3),
                              Arg(argv, at + 4), IntArg(argv, at + 5));
    if (name == "wave" && has(3)) return list.AddWave(w, h, Arg(argv, at), Arg(argv, at + 1), IntArg(argv, at + 2));
    if (name == "zigzag" && has(3))
        return list.AddZigZag(w, h, Arg(argv, at), IntArg(argv, at + 1), IntArg(argv, at + 2));
    if (name == "wow" && has(2)) return list.AddWow(w, h, Arg(argv, at), IntArg(argv, at + 1));
    if (name == "elliptical" && has(5))
        return list.AddElliptical(w, h, Arg(argv, at), Arg(argv, at + 1), IntArg(argv, at + 2), IntArg(argv, at + 3),
                                  IntArg(argv, at + 4));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::cerr << "usage: remap_probe W H IN OUT runner|kit ...\n";
        return 2;
    }
    const int w = IntArg(argv, 1), h = IntArg(argv, 2);
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::vector<std::uint8_t> in(bytes), out(bytes, 0);
    std::ifstream(argv[3], std::ios::binary)
        .read(reinterpret_cast<char*>(in.data()), static_cast<std::streamsize>(bytes));
    const orv::kit::ImageView source{in.data(), w, h, 4, static_cast<std::ptrdiff_t>(w) * 4};
    const orv::kit::ImageView result{out.data(), w, h, 4, static_cast<std::ptrdiff_t>(w) * 4};
    const std::string family = argv[5];
    bool ok = false;
    if (family == "runner") {
        orv::script::EffectRun run;
        ok = run.Start() && run.AddEffect(IntArg(argv, 6), 1);
        for (int i = 7; ok && i < argc; ++i) {
            const std::string a = argv[i];
            const std::size_t eq = a.find('=');
            if (eq == std::string::npos)
                ok = false;
            else
                run.SetEffectValue(0, std::stoi(a.substr(0, eq)), std::stoi(a.substr(eq + 1)));
        }
        out = in;
        ok = ok && run.RunOnImage(result);
    } else if (family == "kit" && argc >= 8) {
        const int sampling = IntArg(argv, 6);
        const std::string name = argv[7];
        if (name == "polygon" && argc == 8 + 16) {
            std::array<orv::kit::PointI, 4> s{}, t{};
            for (int k = 0; k < 4; ++k) {
                s[static_cast<std::size_t>(k)] = {IntArg(argv, 8 + 2 * k), IntArg(argv, 9 + 2 * k)};
                t[static_cast<std::size_t>(k)] = {IntArg(argv, 16 + 2 * k), IntArg(argv, 17 + 2 * k)};
            }
            ok = orv::kit::PolygonWarp(source, result, s, t, 32, sampling);
        } else {
            orv::kit::TransformList list;
            ok = Transform(list, w, h, name, argc, argv, 8) && list.Process(source, result, sampling, 0);
        }
    }
    if (!ok) {
        std::cerr << "remap_probe: the call failed\n";
        return 1;
    }
    std::ofstream(argv[4], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(bytes));
    return 0;
}
