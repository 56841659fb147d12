// Operations every target builds from its Ops alone, for unsigned 16-bit lanes. Include after
// the file's one ops_*.h.
#pragma once

#if !defined(ORV_SIMD_TARGET)
#  error "include one kit/simd/ops_*.h first"
#endif

namespace orv::simd {
namespace {

using V = Ops::V;

inline V Full() { return Ops::Splat(0xFFFF); }
inline V Zero() { return Ops::Splat(0); }
inline V Not(V a) { return Ops::Sub(Full(), a); }
// Masks are whole lanes of ones or zeros.
inline V Select(V mask, V yes, V no) { return Ops::Select(mask, yes, no); }
// Unsigned comparison through the sign flip.
inline V Less(V a, V b) { return Ops::GtSigned(Ops::Sub(b, Ops::Splat(0x8000)), Ops::Sub(a, Ops::Splat(0x8000))); }
inline V Min(V a, V b) { return Ops::Sub(a, Ops::SubSat(a, b)); }
inline V Max(V a, V b) { return Ops::Add(b, Ops::SubSat(a, b)); }

}  // namespace
}  // namespace orv::simd
