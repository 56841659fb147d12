/* The demo host: drives orvcore through its public interface only and says what it did.
 * Each family of the engine adds a step in a file of its own. */
#include <stdio.h>
#include <string.h>

#include "demo.h"

int demo_check(int ok, const char* what) {
    printf("  %-58s %s\n", what, ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

/* `--no-desktop` leaves out the steps that take their pictures and pen packets from outside the
 * engine (the clipboard, the screen, the tablet, the scanner), so that a recorded run replays
 * anywhere. */
int main(int argc, char** argv) {
    const int desktop = !(argc > 1 && strcmp(argv[1], "--no-desktop") == 0);
    int failures = 0;
    failures += demo_layers_and_undo();
    failures += demo_selection_and_fill();
    failures += demo_files_write();
    failures += demo_compositing();
    failures += demo_geometry();
    failures += demo_files_read();
    failures += demo_painting();
    if (desktop) {
        failures += demo_clipboard();
        failures += demo_tablet();
        failures += demo_exchange_files();
    }
    failures += demo_effects();
    if (failures == 0)
        printf("demo: all steps done\n");
    else
        printf("demo: %d step(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}
