// The readable form of an effect script file, so that the shipped scripts have a source one
// can review and edit:
//
//   # a comment runs to the end of the line
//   script "Marble veins"          the name (72 bytes at most; \" and \\ inside quotes)
//   size 256 256                   the picture the script draws
//   background 255 255 255 255     its colour before the first effect: R G B A
//   effect 11                      a numbered effect (its name may follow as a comment) ...
//     4 64                         ... and its values: number, value; the others keep
//     5 60                             the effect's defaults
//
// Written back, a script lists for each effect the values that differ from the defaults, each
// with the effect's name as a comment, so text -> file -> text settles on one form.
#pragma once

#include <optional>
#include <string>

#include "script/script.h"

namespace orv::tools {

// The script of a text, or none with `error` saying where and why.
std::optional<script::Script> ParseScriptText(const std::string& text, std::string& error);

std::string ScriptToText(const script::Script& script);

}  // namespace orv::tools
