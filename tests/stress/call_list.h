// One host call as the stress host makes it, and its line in a call list. A call list replays
// exactly: every buffer is described by its size, where the pointer sits in it and the seed its
// bytes come from, and paths name the run's own folder as $DIR.
//
//   ORV_CreateLayer(1, 16, 16)
//   ORV_Load(buf[1200@0#77], 48, 16, 25)         a 1200-byte buffer, pointer at its start
//   ORV_GetRGBA64Layer(buf[1024@896#3], -128, 1) pointer at byte 896 for a bottom-up row step
//   ORV_LoadRGBA32LayerCompressed(blk[90@0#5], 0, 90, 1)  the last compressed block, cut or
//                                                         damaged by the seed
//   ORV_SetTool(nanf, ..., "$DIR/in/tiff-3", null, 0)
//   @snap 2      directives of the host itself (see stress_host.cpp)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::stress {

struct Arg {
    enum class Kind { Int, Float, Null, String, Buffer, Block };
    Kind kind = Kind::Int;
    std::int64_t value = 0;  // Int; for Buffer and Block the seed
    float real = 0.0f;       // Float
    std::string text;        // String
    std::size_t bytes = 0;   // Buffer, Block: the size
    std::size_t offset = 0;  // Buffer, Block: where the pointer sits

    static Arg Of(Kind kind) {
        Arg a;
        a.kind = kind;
        return a;
    }
    static Arg Int(std::int64_t v) {
        Arg a;
        a.value = v;
        return a;
    }
    static Arg Real(float v) {
        Arg a = Of(Kind::Float);
        a.real = v;
        return a;
    }
    static Arg Null() { return Of(Kind::Null); }
    static Arg String(std::string s) {
        Arg a = Of(Kind::String);
        a.text = std::move(s);
        return a;
    }
    static Arg Buffer(std::size_t bytes, std::size_t offset, std::uint32_t seed, bool block = false) {
        Arg a = Of(block ? Kind::Block : Kind::Buffer);
        a.value = seed;
        a.bytes = bytes;
        a.offset = offset;
        return a;
    }
};

struct Call {
    std::string name;  // an export, or a directive starting with '@'
    std::vector<Arg> args;
};

std::string FormatCall(const Call& call);
// False for a line that is not a call (the error says why).
bool ParseCall(const std::string& line, Call* call, std::string* error);

}  // namespace orv::stress
