/* Demo steps; each returns 0 on success and prints what it did. */
#ifndef ORVCORE_DEMO_H
#define ORVCORE_DEMO_H

#include <orvcore.h>

/* Prints one check's outcome; returns 1 when it failed, so that failures add up. */
int demo_check(int ok, const char* what);

int demo_layers_and_undo(void);
int demo_selection_and_fill(void);
int demo_files_write(void);
int demo_compositing(void);
int demo_geometry(void);
int demo_files_read(void);
int demo_painting(void);
int demo_clipboard(void);
int demo_tablet(void);
int demo_exchange_files(void);
int demo_effects(void);

#endif
