/* Demo steps; each returns 0 on success and prints what it did. */
#ifndef ORVCORE_DEMO_H
#define ORVCORE_DEMO_H

#include <orvcore.h>

int demo_layers_and_undo(void);
int demo_painting(void);

#endif
