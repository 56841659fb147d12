/* The binary interface of a WinTab-compatible tablet library: the records and constants that
 * pass between the engine and the library, and the five entries the engine calls. Written
 * from the published interface; C so that the tablet libraries we build (the evdev provider
 * and the test library) share it with the engine. */
#ifndef ORV_OS_WINTAB_ABI_H
#define ORV_OS_WINTAB_ABI_H

#include <stdint.h>

#if defined(_WIN32)
#  define ORV_WINTAB_CALL __stdcall
#else
#  define ORV_WINTAB_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Categories and indices of WTInfoA. */
enum {
    ORV_WTI_ALL = 0, /* the size of the largest record */
    ORV_WTI_DEFCONTEXT = 3,
    ORV_WTI_DEFSYSCTX = 4,
    ORV_WTI_DEVICES = 100,
    ORV_DVC_NPRESSURE = 15
};

/* Packet fields (lcPktData, lcPktMode, lcMoveMask). A packet holds the fields its mask names
 * in this bit order. */
enum {
    ORV_PK_CONTEXT = 0x0001,
    ORV_PK_STATUS = 0x0002,
    ORV_PK_TIME = 0x0004,
    ORV_PK_CHANGED = 0x0008,
    ORV_PK_SERIAL_NUMBER = 0x0010,
    ORV_PK_CURSOR = 0x0020,
    ORV_PK_BUTTONS = 0x0040,
    ORV_PK_X = 0x0080,
    ORV_PK_Y = 0x0100,
    ORV_PK_Z = 0x0200,
    ORV_PK_NORMAL_PRESSURE = 0x0400,
    ORV_PK_TANGENT_PRESSURE = 0x0800,
    ORV_PK_ORIENTATION = 0x1000,
    ORV_PK_ROTATION = 0x2000
};

/* Packet status bits. */
enum {
    ORV_TPS_PROXIMITY = 0x0001, /* the cursor has left the tablet */
    ORV_TPS_QUEUE_ERR = 0x0002, /* packets were lost before this one */
    ORV_TPS_INVERT = 0x0010     /* the eraser end is in use */
};

enum { ORV_CXO_SYSTEM = 0x0001 };

/* An axis description (16 bytes). */
typedef struct OrvWinTabAxis {
    int32_t axMin;
    int32_t axMax;
    uint32_t axUnits;
    uint32_t axResolution; /* 16.16 fixed point */
} OrvWinTabAxis;

/* The ANSI context record (172 bytes). */
typedef struct OrvWinTabContext {
    char lcName[40];
    uint32_t lcOptions;
    uint32_t lcStatus;
    uint32_t lcLocks;
    uint32_t lcMsgBase;
    uint32_t lcDevice;
    uint32_t lcPktRate;
    uint32_t lcPktData;
    uint32_t lcPktMode;
    uint32_t lcMoveMask;
    uint32_t lcBtnDnMask;
    uint32_t lcBtnUpMask;
    int32_t lcInOrgX;
    int32_t lcInOrgY;
    int32_t lcInOrgZ;
    int32_t lcInExtX;
    int32_t lcInExtY;
    int32_t lcInExtZ;
    int32_t lcOutOrgX;
    int32_t lcOutOrgY;
    int32_t lcOutOrgZ;
    int32_t lcOutExtX; /* a negative extent flips the axis */
    int32_t lcOutExtY;
    int32_t lcOutExtZ;
    uint32_t lcSensX;
    uint32_t lcSensY;
    uint32_t lcSensZ;
    int32_t lcSysMode;
    int32_t lcSysOrgX;
    int32_t lcSysOrgY;
    int32_t lcSysExtX;
    int32_t lcSysExtY;
    uint32_t lcSysSensX;
    uint32_t lcSysSensY;
} OrvWinTabContext;

/* The packet of mask 0x582 (status, x, y, normal pressure), 16 bytes. */
typedef struct OrvWinTabPacket {
    uint32_t pkStatus;
    int32_t pkX;
    int32_t pkY;
    uint32_t pkNormalPressure;
} OrvWinTabPacket;

enum { ORV_PACKET_MASK_STATUS_XY_PRESSURE = 0x582 };

/* The five entries. A context handle is the library's own pointer; 0 means none. */
typedef int32_t(ORV_WINTAB_CALL* OrvWTQueueSizeSet)(void* context, int32_t packets);
typedef void*(ORV_WINTAB_CALL* OrvWTOpenA)(void* window, OrvWinTabContext* context, int32_t enable);
typedef uint32_t(ORV_WINTAB_CALL* OrvWTInfoA)(uint32_t category, uint32_t index, void* output);
typedef int32_t(ORV_WINTAB_CALL* OrvWTClose)(void* context);
typedef int32_t(ORV_WINTAB_CALL* OrvWTPacketsGet)(void* context, int32_t maxPackets, void* packets);

#ifdef __cplusplus
}
#endif

#endif
