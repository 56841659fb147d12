/*
 * Settles how many threads to use and splits an index range into that many blocks or fewer. Every
 * block goes through one wrapper, which keeps the first exception under a lock and raises a flag
 * that makes blocks not yet begun return at once. The kept exception is rethrown only after the
 * joins.
 */
#include "kit/executor.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::kit {

namespace {

std::atomic<int> chosenThreads{0};

int ThreadsFromEnvironment() {
    const char* text = std::getenv("ORV_THREADS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    // Text after the number, zero and negatives count as unset, so "8x" falls through to the
    // cores.
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n <= 0) return 0;
    return static_cast<int>(std::min<long>(n, kMaxThreads));
}

}  // namespace

void SetThreadCount(int n) { chosenThreads.store(n > 0 ? std::min(n, kMaxThreads) : 0); }

int ThreadCount() {
    if (const int n = chosenThreads.load(); n > 0) return n;
    if (const int n = ThreadsFromEnvironment(); n > 0) return n;
    // Asked once and kept, while the environment is read again on each call; the clamp turns an
    // unknown count of 0 into 1.
    static const int cores =
        static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads));
    return cores;
}

void ParallelFor(int count, int minBlock, const std::function<void(int begin, int end)>& body) {
    if (count <= 0) return;
    minBlock = std::max(minBlock, 1);
    // Rounded up: 100 rows with minBlock 16 allow 7 blocks, fewer if there are fewer threads.
    const int blocks = std::max(1, std::min(ThreadCount(), (count + minBlock - 1) / minBlock));
    if (blocks == 1) {
        body(0, count);
        return;
    }
    // Block b covers [b * count / blocks, (b + 1) * count / blocks).
    auto bounds = [&](int b) { return static_cast<int>(static_cast<long long>(b) * count / blocks); };
    std::exception_ptr failure;
    std::mutex failureLock;
    std::atomic<bool> failed{false};
    auto run = [&](int b) {
        if (failed.load()) return;
        try {
            body(bounds(b), bounds(b + 1));
        } catch (...) {
            std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
            failed.store(true);
        }
    };
    std::vector<std::thread> workers;
    // Worker i runs block i + 1, so after a failed start the vector's size tells which blocks
    // still need running.
    workers.reserve(static_cast<std::size_t>(blocks - 1));
    try {
        for (int b = 1; b < blocks; ++b) workers.emplace_back(run, b);
    } catch (...) {
        // No thread to be had: the blocks that found none run here.
        for (int b = static_cast<int>(workers.size()) + 1; b < blocks; ++b) run(b);
    }
    run(0);
    // The workers use this call's locals by reference, so they must end before it returns or
    // throws.
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orv::kit
