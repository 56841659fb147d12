// Owned, zero-initialised pixel memory for the kit and the engine.
//
// Every large buffer goes through AllocateBytes so that a failed allocation is a clean
// std::bad_alloc (never a crash, also under the sanitizers, whose operator new aborts),
// the size computation cannot overflow, and tests can make the n-th allocation fail
// (FailAllocationAfter, kit/test_hooks.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "kit/test_hooks.h"  // FailAllocationAfter, which tests pair with these buffers

namespace orv::kit {

// Zeroed block of `count` elements of `elementSize` bytes; throws std::bad_alloc when the
// product overflows or the memory is not there. Release with std::free.
void* AllocateBytes(std::size_t count, std::size_t elementSize);

// The product of sizes (width, height, channels...) as a count of elements; throws
// std::bad_alloc when a factor is negative or the product does not fit a size_t. A size_t
// has 32 bits in a 32-bit process, where two sides of 65536 already wrap to 0: a size too
// large to hold must fail as an allocation does, never become a smaller one.
template <class... Factors>
std::size_t ElementCount(Factors... factors) {
    std::size_t product = 1;
    [[maybe_unused]] const auto multiply = [&product](auto factor) {
        static_assert(std::is_integral_v<decltype(factor)>);
        if constexpr (std::is_signed_v<decltype(factor)>) {
            if (factor < 0) throw std::bad_alloc();
        }
        // Any factor that does not fit a size_t makes a product that does not either.
        if (__builtin_mul_overflow(product, factor, &product)) throw std::bad_alloc();
    };
    (multiply(factors), ...);
    return product;
}

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

template <class T>
class Buffer {
  public:
    Buffer() = default;
    Buffer(Buffer&& other) noexcept { *this = std::move(other); }
    // A buffer moved from is none.
    Buffer& operator=(Buffer&& other) noexcept {
        if (this != &other) {
            data_ = std::move(other.data_);
            count_ = other.count_;
            present_ = other.present_;
            other.count_ = 0;
            other.present_ = false;
        }
        return *this;
    }

    static Buffer Allocate(std::size_t count) {
        Buffer b;
        if (count != 0) b.data_.reset(static_cast<T*>(AllocateBytes(count, sizeof(T))));
        b.count_ = count;
        b.present_ = true;
        return b;
    }

    // A buffer that was allocated, even with zero elements, is present; a default one is "none".
    bool present() const noexcept { return present_; }
    explicit operator bool() const noexcept { return present_; }
    T* data() noexcept { return data_.get(); }
    const T* data() const noexcept { return data_.get(); }
    std::size_t size() const noexcept { return count_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }

    void reset() noexcept {
        data_.reset();
        count_ = 0;
        present_ = false;
    }

  private:
    std::unique_ptr<T[], FreeDeleter> data_;
    std::size_t count_ = 0;
    bool present_ = false;
};

}  // namespace orv::kit
