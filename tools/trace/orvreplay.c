/* orvreplay: replays a call trace recorded by liborvcore-trace and says whether every picture
 * came out as it was recorded.
 *
 *   orvreplay [--files DIR] [--views DIR] [--pictures] [--strict] TRACE
 *
 * --files DIR   keep the files the trace reads and writes in DIR (default: a temporary folder)
 * --views DIR   write the view of every render into DIR as view-NNN.png
 * --pictures    list every picture written, one "picture PATH LINE" line each
 * --strict      fail also when a call's result differs (memory figures, a tablet, ...)
 *
 * Exit status: 0 when everything matched, 1 when something differed, 2 when the trace could
 * not be replayed. */
#include <stdio.h>
#include <string.h>

#include <orvcore.h>

#include "replay.h"

static int usage(void) {
    fprintf(stderr, "usage: orvreplay [--files DIR] [--views DIR] [--pictures] [--strict] TRACE\n");
    return 2;
}

int main(int argc, char** argv) {
    ReplayOptions options = {0};
    ReplayResult result;
    int strict = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--files") == 0 && i + 1 < argc) {
            options.files = argv[++i];
        } else if (strcmp(argv[i], "--views") == 0 && i + 1 < argc) {
            options.views = argv[++i];
        } else if (strcmp(argv[i], "--pictures") == 0) {
            options.listPictures = 1;
        } else if (strcmp(argv[i], "--strict") == 0) {
            strict = 1;
        } else if (argv[i][0] == '-' || options.trace != NULL) {
            return usage();
        } else {
            options.trace = argv[i];
        }
    }
    if (options.trace == NULL) return usage();
    const int status = orv_replay(&options, NULL, &result);
    printf(
        "%s: %ld calls replayed; %ld outputs checked, %ld differ; %ld checkpoints, %ld differ; %ld results differ; "
        "%ld pictures\n",
        options.trace, result.calls, result.outputsChecked, result.outputsDiffer, result.checkpoints,
        result.checkpointsDiffer, result.resultsDiffer, result.pictures);
    if (result.incompleteLast) printf("%s: the recorded host ended inside the last call\n", options.trace);
    if (status == 0 && strict && result.resultsDiffer) return 1;
    return status;
}
