/* A minimal host: the installed header compiles as C and the library links and runs. */
#include <orvcore.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    ORV_CreateImage(0, 16, 8, 32, 0);
    if (ORV_CreateLayer(1, 16, 8) != 1) return 1;
    ORV_SetLayer(1);
    ORV_Clear(10, 20, 30, 255);
    if (ORV_GetColorAtSurface(3, 3) != 0x0A141E) return 2;
    ORV_SetLastError("host ok");
    if (strcmp(ORV_GetLastError(), "host ok") != 0) return 3;
    ORV_DeleteImage();
    puts("host ok");
    return 0;
}
