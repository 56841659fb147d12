// The view's row conversions built for AVX2 (this file alone is compiled with -mavx2).
#if defined(__AVX2__)
#  include "layers/view_rows.h"

namespace orv::view_rows {
void ToBgrAvx2(const std::uint16_t* v, int count, std::uint8_t* bgr) { ToBgr(v, count, bgr); }
void ToBgrWordsAvx2(const std::uint16_t* v, int count, std::uint32_t* words) { ToBgrWords(v, count, words); }
void PackBgrAvx2(const std::uint8_t* words, std::int64_t count, std::uint8_t* bgr) { PackBgr(words, count, bgr); }
}  // namespace orv::view_rows
#endif
