/*
 * Fills the random byte tables, restarting the generator before each fill so that earlier draws
 * cannot change a table.
 */
#include "engine/random.h"

#include <new>

#include "engine/engine_state.h"
#include "engine/error.h"

namespace orv {

void MakeRandArrayByte(EngineState& s, RandomByteArray& table, int modulus, int count) {
    try {
        // Runs ahead of the argument check, so a refused count or modulus still resets the
        // generator.
        SeedGenerator(s.random, s.random.RandomSeed);
        if (count < 0 || modulus <= 0) return;
        if (!table.data) table.data = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(count));
        // A reused table may be shorter than asked for; never write past it.
        const int n = table.data.size() < static_cast<std::size_t>(count) ? static_cast<int>(table.data.size()) : count;
        std::uint8_t* out = table.data.data();
        // A modulus of 255 gives bytes 0..254: the largest draw, 32767, becomes 127.
        for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(Draw(s.random) % modulus);
        table.count = count;
    } catch (...) {
        // The exception stops here, so a caller such as CreateImage carries on.
        SetLastError(s, ORV_EXCPT(MakeRandArrayByte));
    }
}

void DeleteRandArrayBtye(EngineState&, RandomByteArray& table) { table.data.reset(); }

void SetRandomSeed(RandomState& r, std::uint32_t seed) {
    r.RandomSeed = seed;
    SeedGenerator(r, seed);
}

}  // namespace orv
