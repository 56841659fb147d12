#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "os/library_file.h"

// Set by the build: the data folder relative to the library folder, and the data folder of
// the install prefix.
#ifndef ORV_LIBDIR_TO_DATADIR
#  define ORV_LIBDIR_TO_DATADIR "../share"
#endif
#ifndef ORV_INSTALL_DATADIR
#  define ORV_INSTALL_DATADIR "/usr/local/share"
#endif

namespace orv::os {

namespace {

constexpr char kCharcoalScript[] = "/orvcore/scripts/charcoal_filter.isf";

// The folder of the file that holds this code (the shared library, or a program linked with
// the static one); empty when the loader cannot say.
std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DefaultCharcoalScriptPath), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string file = info.dli_fname;
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

std::string DefaultCharcoalScriptPath() {
    const std::string installed = std::string(ORV_INSTALL_DATADIR) + kCharcoalScript;
    const std::string folder = OwnFolder();
    if (!folder.empty()) {
        const std::string beside = folder + "/" ORV_LIBDIR_TO_DATADIR + kCharcoalScript;
        if (Readable(beside)) return beside;
    }
    return installed;
}

}  // namespace orv::os
