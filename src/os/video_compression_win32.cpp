// The compression options of a new movie from Video for Windows' own dialog, AVISaveOptions.
#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <cctype>

#include "os/video_compression.h"

namespace orv::os {

namespace {

// AVIFIL32.dll's entries, looked up by name when a movie is made, so that the library is not
// loaded into every host that never writes one.
struct VideoForWindows {
    HMODULE module = nullptr;
    decltype(&AVIFileInit) fileInit = nullptr;
    decltype(&AVIFileExit) fileExit = nullptr;
    decltype(&AVIFileOpenA) fileOpen = nullptr;
    decltype(&AVIFileCreateStreamA) createStream = nullptr;
    decltype(&AVIStreamRelease) streamRelease = nullptr;
    decltype(&AVIFileRelease) fileRelease = nullptr;
    decltype(&AVISaveOptions) saveOptions = nullptr;
    decltype(&AVISaveOptionsFree) saveOptionsFree = nullptr;

    VideoForWindows() {
        const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        module = LoadLibraryA("AVIFIL32.dll");
        SetErrorMode(previous);
        if (module == nullptr) return;
        Bind(fileInit, "AVIFileInit");
        Bind(fileExit, "AVIFileExit");
        Bind(fileOpen, "AVIFileOpenA");
        Bind(createStream, "AVIFileCreateStreamA");
        Bind(streamRelease, "AVIStreamRelease");
        Bind(fileRelease, "AVIFileRelease");
        Bind(saveOptions, "AVISaveOptions");
        Bind(saveOptionsFree, "AVISaveOptionsFree");
    }
    ~VideoForWindows() {
        if (module != nullptr) FreeLibrary(module);
    }
    VideoForWindows(const VideoForWindows&) = delete;
    VideoForWindows& operator=(const VideoForWindows&) = delete;

    bool complete() const noexcept {
        return fileInit && fileExit && fileOpen && createStream && streamRelease && fileRelease && saveOptions &&
            saveOptionsFree;
    }

  private:
    template <class Entry>
    void Bind(Entry& entry, const char* name) {
        entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

bool IsMotionJpeg(DWORD handler) {
    const char want[4] = {'m', 'j', 'p', 'g'};
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>((handler >> (8 * i)) & 0xFF)) != want[i]) return false;
    return true;
}

}  // namespace

VideoCompression CompressionFromOptions(std::uint32_t handler, std::int32_t quality) {
    VideoCompression choice;
    if (!IsMotionJpeg(handler)) return choice;
    choice.codec = VideoCodec::MotionJpeg;
    // The dialog's quality runs 0..10000; ICQUALITY_DEFAULT (-1) leaves ours.
    if (quality >= 0) choice.quality = std::clamp(quality / 100, 1, 100);
    return choice;
}

std::optional<VideoCompression> ChooseVideoCompression(void* hostWindow) {
    VideoForWindows vfw;
    if (!vfw.complete()) return VideoCompression{};
    // The dialog asks a stream what it will compress: a stream of a scratch file of our own,
    // removed again afterwards.
    char folder[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
    const DWORD folderLength = GetTempPathA(sizeof folder, folder);
    if (folderLength == 0 || folderLength >= sizeof folder || GetTempFileNameA(folder, "orv", 0, path) == 0)
        return VideoCompression{};
    std::optional<VideoCompression> choice = VideoCompression{};
    vfw.fileInit();
    PAVIFILE file = nullptr;
    if (vfw.fileOpen(&file, path, OF_WRITE | OF_CREATE, nullptr) == 0) {
        AVISTREAMINFOA info{};
        info.fccType = streamtypeVIDEO;
        info.dwScale = 1;
        info.dwRate = 25;
        PAVISTREAM stream = nullptr;
        if (vfw.createStream(file, &stream, &info) == 0) {
            AVICOMPRESSOPTIONS options{};
            LPAVICOMPRESSOPTIONS list[1] = {&options};
            // TRUE for OK, FALSE for Cancel, anything else when the dialog could not be shown
            // (no desktop), which leaves the default.
            const INT_PTR answer = vfw.saveOptions(static_cast<HWND>(hostWindow), 0, 1, &stream, list);
            if (answer == TRUE)
                choice = CompressionFromOptions(options.fccHandler, static_cast<std::int32_t>(options.dwQuality));
            else if (answer == FALSE)
                choice = std::nullopt;
            vfw.saveOptionsFree(1, list);
            vfw.streamRelease(stream);
        }
        vfw.fileRelease(file);
    }
    vfw.fileExit();
    DeleteFileA(path);
    return choice;
}

}  // namespace orv::os
