// A message the user must acknowledge, with only an OK button.
//
// Linux: the engine has no window of its own, so the message goes to standard error as
// one line, "title: text", and the call returns at once.
//
// Windows: MessageBoxA with only an OK button, modal to the parent window (none when null).
#pragma once

namespace orv::os {

// Shows text under title over `parent` (null: no parent) and returns once acknowledged.
// Null texts show as empty ones. Never throws.
void ShowMessageBox(void* parent, const char* text, const char* title) noexcept;

}  // namespace orv::os
