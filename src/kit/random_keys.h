// The kit's randomness: one xoshiro128** generator, seeded with a fixed constant when the kit
// starts, from which every random operation takes one 64-bit key per call; inside the call
// each row (or tile) draws from its own counter-based stream keyed by (call key, row), the
// CounterStream of kit/counter_stream.h. So a sequence of calls from start-up repeats bit for
// bit, each call gives fresh noise, and the pixels do not depend on how many threads share
// the rows.
#pragma once

#include <cstdint>

#include "kit/counter_stream.h"

namespace orv::kit {

// Reseeds the kit generator with its start-up constant (done by Initialize).
void SeedKitGenerator();

// The next 64-bit key from the kit generator (two 32-bit outputs, high word first).
std::uint64_t NextCallKey();

// An operation's key: `seed` itself when it is not 0, else the next key from the generator.
inline std::uint64_t CallKey(std::uint64_t seed) { return seed != 0 ? seed : NextCallKey(); }

}  // namespace orv::kit
