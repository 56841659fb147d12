// The recursive Gaussian's passes for the compiler's baseline.
#include "kit/filters/gaussian_recursive_loops.h"

namespace orv::kit::gaussian_recursive {
void AlongScalar(const AlongJob& job) { Along(job); }
void DownScalar(const DownJob& job) { Down(job); }
}  // namespace orv::kit::gaussian_recursive
