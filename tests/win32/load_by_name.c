/* A host as Windows paint programs are written: it loads orvcore.dll with LoadLibraryA, looks
 * every function up by its decorated name with GetProcAddress and calls it through a
 * __stdcall pointer, without the header's declarations or the import library. Some calls are
 * made with the stack aligned to 4 bytes only, as code from other compilers may leave it.
 * Prints "N passed, M failed". */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef void(__stdcall* CreateImageFn)(void*, int32_t, int32_t, int32_t, int32_t);
typedef int32_t(__stdcall* CreateLayerFn)(int32_t, int32_t, int32_t);
typedef void(__stdcall* SetLayerOptionsFn)(int32_t, int32_t, int32_t, int32_t, const char*);
typedef void(__stdcall* IntFn)(int32_t);
typedef int32_t(__stdcall* CountFn)(void);
typedef void(__stdcall* VoidFn)(void);
typedef void(__stdcall* ClearFn)(int32_t, int32_t, int32_t, int32_t);
typedef int32_t(__stdcall* ColourAtFn)(int32_t, int32_t, int32_t);
typedef const char*(__stdcall* TextFn)(void);
typedef void(__stdcall* SetTextFn)(const char*);
typedef void(__stdcall* RenderFn)(uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t);
typedef void(__stdcall* SizeFn)(int32_t, int32_t);

/* GetProcAddress's result goes to the function's own type through the one function pointer type
 * C allows any function pointer to pass through. */
typedef void (*AnyFunction)(void);

static int g_passed, g_failed;

static void Check(int ok, const char* what) {
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        printf("FAILED: %s\n", what);
    }
}

static FARPROC Find(HMODULE dll, const char* name) {
    FARPROC f = GetProcAddress(dll, name);
    if (f == NULL) printf("missing export %s\n", name);
    return f;
}

/* Calls f() with the stack pointer 8 bytes off the 16-byte alignment GCC's code assumes. */
static void CallMisaligned(VoidFn f) {
    __asm__ volatile(
        "mov %%esp, %%esi\n\t"
        "and $-16, %%esp\n\t"
        "sub $4, %%esp\n\t"
        "call *%0\n\t"
        "mov %%esi, %%esp\n\t"
        :
        : "r"(f)
        : "esi", "eax", "ecx", "edx", "memory", "cc");
}

int main(void) {
    HMODULE dll = LoadLibraryA("orvcore.dll");
    Check(dll != NULL, "LoadLibraryA(\"orvcore.dll\")");
    if (dll == NULL) {
        printf("%d passed, %d failed\n", g_passed, g_failed);
        return 1;
    }
    Check(GetProcAddress(dll, "ORV_CreateImage") == NULL && GetProcAddress(dll, "ORV_CreateImage@20") == NULL,
          "only the decorated names are exported");
    {
        CreateImageFn createImage = (CreateImageFn)(AnyFunction)Find(dll, "_ORV_CreateImage@20");
        CreateLayerFn createLayer = (CreateLayerFn)(AnyFunction)Find(dll, "_ORV_CreateLayer@12");
        SetLayerOptionsFn setOptions = (SetLayerOptionsFn)(AnyFunction)Find(dll, "_ORV_SetLayerOptions@20");
        IntFn setLayer = (IntFn)(AnyFunction)Find(dll, "_ORV_SetLayer@4");
        CountFn layerCount = (CountFn)(AnyFunction)Find(dll, "_ORV_GetLayerCount@0");
        ClearFn clear = (ClearFn)(AnyFunction)Find(dll, "_ORV_Clear@16");
        ColourAtFn colourAt = (ColourAtFn)(AnyFunction)Find(dll, "_ORV_GetColorAtLayer@12");
        VoidFn flip = (VoidFn)(AnyFunction)Find(dll, "_ORV_IPLFlipHorizontal@0");
        VoidFn deleteImage = (VoidFn)(AnyFunction)Find(dll, "_ORV_DeleteImage@0");
        TextFn lastError = (TextFn)(AnyFunction)Find(dll, "_ORV_GetLastError@0");
        SetTextFn setError = (SetTextFn)(AnyFunction)Find(dll, "_ORV_SetLastError@4");
        RenderFn render = (RenderFn)(AnyFunction)Find(dll, "_ORV_Render@24");
        IntFn luaFilter = (IntFn)(AnyFunction)Find(dll, "_ORV_LuaFilter@4");
        SizeFn setViewSize = (SizeFn)(AnyFunction)Find(dll, "_ORV_SetViewSize@8");
        static uint8_t view[64 * 32 * 3];
        if (!createImage || !createLayer || !setOptions || !setLayer || !layerCount || !clear || !colourAt || !flip ||
            !deleteImage || !lastError || !setError || !render || !luaFilter || !setViewSize) {
            printf("%d passed, %d failed\n", g_passed, g_failed + 1);
            return 1;
        }
        createImage(NULL, 64, 32, 16, 0);
        Check(createLayer(1, 64, 32) == 1 && createLayer(2, 64, 32) == 1, "layers are made");
        Check(createLayer(70, 4, 4) == 0, "a layer number outside 0..63 makes nothing");
        setOptions(1, 1, 0, 100, "Normal");
        setOptions(2, 0, 0, 50, "Multiply");
        Check(layerCount() == 2, "two layers counted");
        setLayer(1);
        clear(200, 100, 50, 255);
        Check(colourAt(3, 3, 1) == 0xC86432, "the cleared colour reads back");
        setViewSize(64, 32);
        render(view, 64 * 3, 0, 0, 64, 32);
        Check(view[0] == 50 && view[1] == 100 && view[2] == 200, "the view shows it (B, G, R)");
        CallMisaligned(flip);
        CallMisaligned((VoidFn)(AnyFunction)Find(dll, "_ORV_IPLRotateLeft@0"));
        Check(colourAt(3, 3, 1) == 0xC86432, "calls with the stack aligned to 4 bytes work");
        setError("host text");
        Check(strcmp(lastError(), "host text") == 0, "the error text round-trips");
        luaFilter(0);
        deleteImage();
    }
    Check(FreeLibrary(dll) != 0, "FreeLibrary");
    printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
