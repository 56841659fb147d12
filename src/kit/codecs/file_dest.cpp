// The file a writer fills, and its removal when the write failed.
#include <sys/stat.h>

#include <cstdio>

#include "kit/image_write.h"

namespace orv::kit {

FileDest::FileDest(const char* path) {
    if (path == nullptr || *path == '\0') return;
    path_ = path;
    file_ = std::fopen(path, "wb");
    // Only a regular file is taken away again after a failure: a device or a pipe stays.
    struct stat status {};
    regular_ = file_ != nullptr && fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode);
}

FileDest::~FileDest() { Discard(); }

bool FileDest::Write(const void* data, std::size_t size) noexcept {
    if (file_ == nullptr) return false;
    return size == 0 || std::fwrite(data, 1, size, file_) == size;
}

bool FileDest::Finish(bool written) noexcept {
    if (file_ == nullptr) return false;
    if (!written || std::fflush(file_) != 0 || std::ferror(file_) != 0) {
        Discard();
        return false;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && regular_) std::remove(path_.c_str());
    return closed;
}

void FileDest::Discard() noexcept {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    if (regular_) std::remove(path_.c_str());
}

}  // namespace orv::kit
