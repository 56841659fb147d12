// Where the library's own shared files are installed, for the few files the engine reads
// without being told a path.
#pragma once

#include <string>

namespace orv::os {

// The installed effect script of the charcoal effect, where the platform keeps it.
//
// Windows: the fixed path "c:\temp\charcoal_filter.isf", where the host installs it.
// Linux: share/orvcore/scripts/charcoal_filter.isf of the installation that holds the library
// itself (found from the library file's own folder), else of the prefix the library was built
// for; when neither file is there, the prefix's path (which then fails to open).
std::string DefaultCharcoalScriptPath();

}  // namespace orv::os
