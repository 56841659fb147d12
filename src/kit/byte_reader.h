// Bounds-checked reading of little- and big-endian fields from a file held in memory. A read
// past the end never touches memory outside the span: it sets the failed flag and gives 0, so
// a parser can read a whole header and test once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::kit {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t at = 0) noexcept
        : bytes_(bytes), at_(at <= bytes.size() ? at : bytes.size()), failed_(at > bytes.size()) {}

    bool failed() const noexcept { return failed_; }
    std::size_t position() const noexcept { return at_; }
    std::size_t remaining() const noexcept { return bytes_.size() - at_; }
    std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }

    void seek(std::size_t at) noexcept {
        if (at > bytes_.size()) {
            failed_ = true;
            at_ = bytes_.size();
        } else {
            at_ = at;
        }
    }
    void skip(std::size_t n) noexcept {
        if (n > remaining()) {
            failed_ = true;
            at_ = bytes_.size();
        } else {
            at_ += n;
        }
    }
    // The next n bytes, or an empty span (and the failed flag) when fewer are left.
    std::span<const std::uint8_t> take(std::size_t n) noexcept {
        if (n > remaining()) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }

    std::uint8_t u8() noexcept { return static_cast<std::uint8_t>(field(1, false)); }
    std::uint16_t u16le() noexcept { return static_cast<std::uint16_t>(field(2, false)); }
    std::uint32_t u32le() noexcept { return field(4, false); }
    std::int16_t i16le() noexcept { return static_cast<std::int16_t>(u16le()); }
    std::int32_t i32le() noexcept { return static_cast<std::int32_t>(u32le()); }
    std::uint16_t u16be() noexcept { return static_cast<std::uint16_t>(field(2, true)); }
    std::uint32_t u32be() noexcept { return field(4, true); }
    std::int16_t i16be() noexcept { return static_cast<std::int16_t>(u16be()); }
    std::int32_t i32be() noexcept { return static_cast<std::int32_t>(u32be()); }

  private:
    std::uint32_t field(std::size_t n, bool bigEndian) noexcept {
        if (n > remaining()) {
            failed_ = true;
            at_ = bytes_.size();
            return 0;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t b = bytes_[at_ + i];
            v |= bigEndian ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        at_ += n;
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace orv::kit
