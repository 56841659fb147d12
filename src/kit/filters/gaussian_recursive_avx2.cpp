// The recursive Gaussian's passes built for AVX2 (eight floats a vector).
#if defined(__AVX2__)
#  include "kit/filters/gaussian_recursive_loops.h"

namespace orv::kit::gaussian_recursive {
void AlongAvx2(const AlongJob& job) { Along(job); }
void DownAvx2(const DownJob& job) { Down(job); }
}  // namespace orv::kit::gaussian_recursive
#endif
