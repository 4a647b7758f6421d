/* C API of the device-service library (libsdk.so.1): the only way to the data
 * card. Every function returns 0 on success and non-zero on failure.
 * The records are exchanged in the library's binary layout (32-bit
 * little-endian integers; records holding a pointer follow the pointer width). */
#ifndef KORV_SDK_H
#define KORV_SDK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORV_SDK_BUILD)
#define KORV_API __attribute__((visibility("default")))
#else
#define KORV_API
#endif

/* ---- product, modes and events ------------------------------------------ */

typedef enum
{
    PRODUCT_TYPE_WCDMA = 0,
    PRODUCT_TYPE_CDMA = 1,
    PRODUCT_TYPE_TDSCDMA = 2,
    PRODUCT_TYPE_UNKNOWN = 3
} _KORV_EN_PRODUCT_TYPE;

typedef enum
{
    KORV_CDMAPREFMODE_NONE = 0,
    KORV_CDMAPREFMODE_CDMA_ONLY = 2,
    KORV_CDMAPREFMODE_EVDO_ONLY = 4,
    KORV_CDMAPREFMODE_HYBRID = 8
} _KORV_EN_CDMAPREFMODE;

/* Device status, SIM status and service status values. */
enum
{
    KORV_DEV_STATUS_READY = 3,
    KORV_SIM_STATUS_READY = 1,
    KORV_SIM_STATUS_NONE = 255,
    KORV_SRV_STATUS_REGISTERED = 2,
    KORV_CARD_LOCKED = 2
};

/* Registration modes of SelectCurPlmn / GetCurPlmn. */
enum
{
    KORV_REGMODE_AUTO = 0,
    KORV_REGMODE_MANUAL = 1
};

/* Access technologies (27.007 +COPS) and operator status. */
enum
{
    KORV_ACT_GSM = 0,
    KORV_ACT_UTRAN = 2,
    KORV_ACT_EUTRAN = 7,
    KORV_PLMN_STATUS_UNKNOWN = 0,
    KORV_PLMN_STATUS_AVAILABLE = 1,
    KORV_PLMN_STATUS_CURRENT = 2,
    KORV_PLMN_STATUS_FORBIDDEN = 3
};

/* Events passed as the first callback argument. */
enum
{
    EVENT_NETSRV_PLMN_ALL = 0,
    EVENT_SRV_MS_AVAILABLE = 8,
    EVENT_SRV_MS_UNAVAILABLE = 9,
    EVENT_SRV_MS_NO_SERVICE = 10,
    KORV_EVENT_DEV_DEVICE_INIT_FINISH = 6014,
    KORV_EVENT_DEV_DEVICE_REMOVED = 6601
};

typedef int (*KORV_EVENT_CALLBACK)(int event, void* data);

/* ---- records --------------------------------------------------------------- */

#pragma pack(push, 4)

typedef struct
{
    unsigned int swState;
    unsigned int hwState;
} _KORV_ST_RFSWITCH;

/* One data connection of GetConnectionStatus (contents not interpreted by
 * the plugin). */
typedef struct
{
    char szProfileName[64];
    unsigned int ulState;
} _KORV_ST_CONNECTION;

/* syscfg form of the network configuration, 28 bytes. */
typedef struct
{
    unsigned int mode;
    unsigned long long band;
    unsigned int acqOrder;
    unsigned int ulReserved;
    unsigned int ulParam1; /* offset 264 of the extended record */
    unsigned int ulParam2; /* offset 268 of the extended record */
} _KORV_ST_NETCONFIGURATIONTYPE;

/* Extended network configuration, 792 bytes. */
typedef struct
{
    char acqOrderCode[256];
    unsigned long long band;
    unsigned int ulParam1;
    unsigned int ulParam2;
    unsigned long long lteBand;
    unsigned char aucReserved1[256];
    unsigned char aucReserved2[256];
} _KORV_ST_NETCONFIGURATIONEX;

/* One band of a band list, 264 bytes. */
typedef struct
{
    unsigned long long band;
    char name[256];
} _KORV_ST_BANDITEM;

/* One LTE acquisition order of the order list, 512 bytes. */
typedef struct
{
    char acqOrderCode[512];
} _KORV_ST_ORDERITEM;

#pragma pack(pop)

/* A list allocated by the library: `pItems` points to `usCount` entries of
 * _KORV_ST_BANDITEM (band lists) or _KORV_ST_ORDERITEM (order list). */
typedef struct
{
    unsigned short usCount;
    void* pItems;
} _KORV_ST_BANDLIST;

#pragma pack(push, 1)

/* One network, 137 bytes. */
typedef struct
{
    char szNumeric[8];
    char szShortName[64];
    char szLongName[64];
    unsigned char ucAccessTech;
} _KORV_ST_PLMNTYPE;

/* One entry of the search result (event EVENT_NETSRV_PLMN_ALL), 148 bytes. */
typedef struct
{
    char szNumeric[8];
    unsigned char ucAccessTech;
    unsigned char ucReserved1;
    unsigned char ucStatus;
    unsigned char aucReserved2[2];
    char szShortName[64];
    char szLongName[71];
} _KORV_ST_PLMNLIST_ITEM;

enum
{
    KORV_PLMNLIST_MAX = 20
};

/* The search result payload. */
typedef struct
{
    unsigned char ucCount;
    unsigned char aucReserved[7];
    _KORV_ST_PLMNLIST_ITEM astItems[KORV_PLMNLIST_MAX];
} _KORV_ST_PLMNLIST;

#pragma pack(pop)

/* One network name of the SIM, 784 bytes. */
typedef struct
{
    unsigned short wszName[388];
    char szNumeric[8];
} _KORV_ST_SPNNINFO;

typedef struct
{
    unsigned int ulCount;
    _KORV_ST_SPNNINFO* pstPnnInfo;
} _KORV_ST_PNNLIST;

/* ---- device functions -------------------------------------------------------- */

KORV_API int KORV_DevSrv_GetDevStatus(int* status);
KORV_API int KORV_DevSrv_GetSimStatus(int* status);
KORV_API int KORV_DevSrv_GetCardLockStatus(unsigned char* lock, unsigned char* reserved1, unsigned char* reserved2);
KORV_API int KORV_DevSrv_GetRFSwitch(_KORV_ST_RFSWITCH* rf);
KORV_API int KORV_DevSrv_GetProductType(_KORV_EN_PRODUCT_TYPE* type);
/* `count` is in/out: capacity of `modes` in, entries written out. When the
 * capacity is too small the call fails and `count` tells the size needed.
 * `modes`, `count` and `currentMode` may all be null for a flag-only query. */
KORV_API int KORV_DevSrv_GetMultiModeCardStatus(unsigned char* isMultiMode, int* modes, int* count, int* currentMode);
KORV_API int KORV_DevSrv_GetDeviceName(char* name);    /* 25-byte buffer */
KORV_API int KORV_DevSrv_GetCustomizeName(char* name); /* 129-byte buffer */

KORV_API int KORV_DevSrv_RegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback);
KORV_API int KORV_DevSrv_UnRegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback);
KORV_API int KORV_DevSrv_RegisterDevMgrCallback(KORV_EVENT_CALLBACK callback);
KORV_API int KORV_DevSrv_UnRegisterDevMgrCallback(KORV_EVENT_CALLBACK callback);

/* ---- connection functions ---------------------------------------------------- */

KORV_API int KORV_NetConnectSrv_GetConnectionStatus(_KORV_ST_CONNECTION** list, int* count);
KORV_API int KORV_NetConnectSrv_ReleaseConnectionStatus(_KORV_ST_CONNECTION* list);

/* ---- network functions ------------------------------------------------------- */

KORV_API int KORV_NetSrv_RegisterNetSrvEvent(KORV_EVENT_CALLBACK callback);
KORV_API int KORV_NetSrv_UnRegisterNetSrvEvent(KORV_EVENT_CALLBACK callback);

KORV_API int KORV_NetSrv_GetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX* config);
KORV_API int KORV_NetSrv_SetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX config);
KORV_API int KORV_NetSrv_GetBandListAndOrderEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands,
                                               _KORV_ST_BANDLIST* lteOrders);
KORV_API int KORV_NetSrv_ReleaseBandListEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands,
                                           _KORV_ST_BANDLIST* lteOrders);
KORV_API int KORV_NetSrv_GetCDMAPrefMod(_KORV_EN_CDMAPREFMODE* mode);
KORV_API int KORV_NetSrv_SetCDMAPrefMod(_KORV_EN_CDMAPREFMODE mode);

KORV_API int KORV_NetSrv_GetPLMNList(void);
KORV_API int KORV_NetSrv_SelectCurPlmn(int mode, _KORV_ST_PLMNTYPE plmn);
KORV_API int KORV_NetSrv_GetCurPlmn(int* mode, _KORV_ST_PLMNTYPE* plmn);
KORV_API int KORV_NetSrv_GetPnnList(_KORV_ST_PNNLIST* list);
KORV_API int KORV_NetSrv_ReleasePnnList(_KORV_ST_PNNLIST* list);
KORV_API int KORV_NetSrv_GetSrvStatus(int* status);

/* ---- settings ------------------------------------------------------------------- */

/* Writes a host setting; all three are NUL-terminated UTF-16 strings. */
KORV_API int KORV_SetSettings(const unsigned short* section, const unsigned short* key, const unsigned short* value);

#ifdef __cplusplus
}

/* ---- layout checks ----------------------------------------------------------- */
#define KORV_PTR_ALIGNED(off) (((off) + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*))
static_assert(sizeof(_KORV_ST_RFSWITCH) == 8, "RF switch record");
static_assert(sizeof(_KORV_ST_NETCONFIGURATIONTYPE) == 28, "syscfg record");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONTYPE, band) == 4, "syscfg band");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONTYPE, acqOrder) == 12, "syscfg order");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONTYPE, ulParam1) == 20, "syscfg word 20");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONTYPE, ulParam2) == 24, "syscfg word 24");
static_assert(sizeof(_KORV_ST_NETCONFIGURATIONEX) == 792, "extended record");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, band) == 256, "extended band");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, ulParam1) == 264, "extended word 264");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, ulParam2) == 268, "extended word 268");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, lteBand) == 272, "extended LTE band");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, aucReserved1) == 280, "extended opaque 280");
static_assert(offsetof(_KORV_ST_NETCONFIGURATIONEX, aucReserved2) == 536, "extended opaque 536");
static_assert(sizeof(_KORV_ST_BANDITEM) == 264, "band item");
static_assert(offsetof(_KORV_ST_BANDITEM, name) == 8, "band item name");
static_assert(sizeof(_KORV_ST_ORDERITEM) == 512, "order item");
static_assert(offsetof(_KORV_ST_BANDLIST, pItems) == KORV_PTR_ALIGNED(2), "band list pointer");
static_assert(sizeof(_KORV_ST_BANDLIST) == KORV_PTR_ALIGNED(2) + sizeof(void*), "band list");
static_assert(sizeof(_KORV_ST_PLMNTYPE) == 137, "PLMN record");
static_assert(offsetof(_KORV_ST_PLMNTYPE, szShortName) == 8, "PLMN short name");
static_assert(offsetof(_KORV_ST_PLMNTYPE, szLongName) == 72, "PLMN long name");
static_assert(offsetof(_KORV_ST_PLMNTYPE, ucAccessTech) == 136, "PLMN access technology");
static_assert(sizeof(_KORV_ST_PLMNLIST_ITEM) == 148, "search result entry");
static_assert(offsetof(_KORV_ST_PLMNLIST, astItems) == 8, "search result first entry");
static_assert(8 + offsetof(_KORV_ST_PLMNLIST_ITEM, ucAccessTech) == 16, "search result access technology");
static_assert(8 + offsetof(_KORV_ST_PLMNLIST_ITEM, ucStatus) == 18, "search result status");
static_assert(8 + offsetof(_KORV_ST_PLMNLIST_ITEM, szShortName) == 21, "search result short name");
static_assert(8 + offsetof(_KORV_ST_PLMNLIST_ITEM, szLongName) == 85, "search result long name");
static_assert(sizeof(_KORV_ST_SPNNINFO) == 784, "PNN record");
static_assert(offsetof(_KORV_ST_SPNNINFO, szNumeric) == 776, "PNN numeric code");
static_assert(offsetof(_KORV_ST_PNNLIST, pstPnnInfo) == KORV_PTR_ALIGNED(4), "PNN list pointer");
static_assert(sizeof(_KORV_ST_PNNLIST) == KORV_PTR_ALIGNED(4) + sizeof(void*), "PNN list");
#if defined(NETSETTING_EXPECT_32BIT)
static_assert(sizeof(void*) == 4, "the 32-bit build produces 32-bit code");
#endif
#if defined(__i386__) || defined(NETSETTING_EXPECT_32BIT)
static_assert(sizeof(_KORV_ST_BANDLIST) == 8 && offsetof(_KORV_ST_BANDLIST, pItems) == 4, "32-bit band list");
static_assert(sizeof(_KORV_ST_PNNLIST) == 8 && offsetof(_KORV_ST_PNNLIST, pstPnnInfo) == 4, "32-bit PNN list");
#endif
#undef KORV_PTR_ALIGNED
#endif

#endif
