/*
 * Returns a fixed path without checking that the file exists.
 */
#include "os/library_file.h"

namespace orv::os {

std::string DefaultCharcoalScriptPath() { return "c:\\temp\\charcoal_filter.isf"; }

}  // namespace orv::os
