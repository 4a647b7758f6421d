// How the ModemManager backend maps a modem's properties onto the values and
// records of the device-service library, and the library's writes onto
// ModemManager's arguments. Pure functions over plain Qt values (the bus
// layer turns every D-Bus value into QVariant, QVariantList, QVariantMap,
// QString or a number first), so that each line of the mapping is tested
// without a bus. host/sdk/README.md has the table.
#ifndef MM_MAPPING_H
#define MM_MAPPING_H

#include "korv_sdk.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace MmInternal
{
// The bus names the backend uses (from the service's own headers).
extern const char* const kService;
extern const char* const kManagerPath;
extern const char* const kModemInterface;
extern const char* const kModem3gppInterface;
extern const char* const kModemCdmaInterface;
extern const char* const kSimInterface;
extern const char* const kBearerInterface;

// One modem as the bus last described it: the properties of each interface
// it exports (an interface it does not export is absent from `interfaces`),
// its SIM's properties and its bearers' connection states.
struct ModemProperties
{
    QString path;
    QMap<QString, QVariantMap> interfaces;
    QVariantMap sim;
    QMap<QString, bool> bearersConnected;

    bool has(const char* interface) const { return interfaces.contains(QLatin1String(interface)); }
    QVariantMap modem() const { return interfaces.value(QLatin1String(kModemInterface)); }
    QVariantMap modem3gpp() const { return interfaces.value(QLatin1String(kModem3gppInterface)); }
    QVariantMap modemCdma() const { return interfaces.value(QLatin1String(kModemCdmaInterface)); }
};

// An allowed-modes set with its preferred mode, as ModemManager keeps them.
struct ModeSet
{
    unsigned int allowed = 0;
    unsigned int preferred = 0;
    bool operator==(const ModeSet& other) const { return allowed == other.allowed && preferred == other.preferred; }
};

// ---- typed reads: false when the property is missing or of another type --
bool readInt(const QVariantMap& properties, const char* key, int* out);
bool readUint(const QVariantMap& properties, const char* key, unsigned int* out);
bool readString(const QVariantMap& properties, const char* key, QString* out);
bool readBool(const QVariantMap& properties, const char* key, bool* out);
bool readUintList(const QVariantMap& properties, const char* key, QList<unsigned int>* out);
bool readModeSet(const QVariant& value, ModeSet* out);
bool readModeSets(const QVariantMap& properties, const char* key, QList<ModeSet>* out);

// ---- device state ---------------------------------------------------------
bool devStatusOf(const ModemProperties& modem, int* status);
bool simStatusOf(const ModemProperties& modem, int* status);
bool cardLockOf(const ModemProperties& modem, unsigned char* lock);
bool rfSwitchOf(const ModemProperties& modem, _KORV_ST_RFSWITCH* rf);
bool productTypeOf(const ModemProperties& modem, _KORV_EN_PRODUCT_TYPE* type);
bool deviceNameOf(const ModemProperties& modem, QString* name);
// CarrierConfiguration when the modem names one, else the SIM's operator
// identifier, else empty.
QString customizeNameOf(const ModemProperties& modem);
// The multi-mode flag, the modes offered (library order) and the current one.
bool multiModeOf(const ModemProperties& modem, bool* multiMode, QList<int>* modes, int* currentMode);
int connectionCountOf(const ModemProperties& modem);

// ---- acquisition orders ---------------------------------------------------
// The order code of a mode set on a modem of `capabilities` (3GPP, CDMA or
// both) whose mode sets allow `allModes` at most: "00" is every mode without
// a preference, except on a multi-mode modem, where it is the global mode.
QString orderCodeOf(unsigned int capabilities, const ModeSet& modes, bool multiMode, unsigned int allModes);
// The modem's current order code, from CurrentCapabilities and CurrentModes.
bool currentOrderCodeOf(const ModemProperties& modem, QString* code);
// The order codes the modem can be given, from SupportedModes (and, on a
// multi-mode modem, its other capabilities).
QStringList offeredOrderCodes(const ModemProperties& modem);

// What an order code asks for: the capability family and the mode set.
struct OrderRequest
{
    enum Family
    {
        ThreeGpp,
        Cdma,
        Global,
        TdScdma
    };
    Family family = ThreeGpp;
    ModeSet modes;    // wanted; allowed 0 = whatever the modem allows
    bool any = false; // "00": no restriction
};
bool parseOrderCode(const QString& code, OrderRequest* request);
// The supported mode set nearest to `wanted`: the same set, else the same
// allowed modes with another preference, else the smallest set holding the
// wanted modes, else the one sharing most of them. False when none shares
// any.
bool nearestModeSet(const QList<ModeSet>& supported, const ModeSet& wanted, ModeSet* chosen);
// The capabilities an order family needs on a modem offering `supported`;
// false when it offers none.
bool capabilitiesFor(OrderRequest::Family family, const QList<unsigned int>& supported, bool wantsLte,
                     unsigned int* capabilities);
bool familyMatches(OrderRequest::Family family, unsigned int capabilities);

// ---- CDMA preferred mode --------------------------------------------------
bool cdmaPrefModeOf(const ModemProperties& modem, _KORV_EN_CDMAPREFMODE* mode);
bool cdmaModeSetFor(_KORV_EN_CDMAPREFMODE mode, ModeSet* modes);

// ---- bands ----------------------------------------------------------------
// "All bands" of the band list and of the LTE band list, and the value that
// keeps the current bands.
constexpr unsigned long long kAllBands = 0x3FFFFFFFULL;
constexpr unsigned long long kAllLteBands = 0x7FFFFFFFFFFFFFFFULL;
constexpr unsigned long long kBandUnchanged = 0x40000000ULL;

struct BandTable
{
    // ModemManager band values, ascending, and the mask of each: E-UTRAN
    // band n has bit n - 1, as the configuration's LTE band tables and the
    // cards write LTE bands; the other bands are numbered by position
    // (bitOf).
    QList<unsigned int> bands;
    QList<unsigned long long> bandMasks;
    QList<unsigned int> lteBands;
    QList<unsigned long long> lteBandMasks;
};
// E-UTRAN bands above 64 and band 31 (bit 30 is the "keep" value) have no
// mask and are not offered.
BandTable bandTableOf(const QList<unsigned int>& supportedBands);
// Bit `index`, bit 30 skipped.
unsigned long long bitOf(int index);
QString bandName(unsigned int band);
bool isLteBand(unsigned int band);
// The two masks of the current bands ("any" or the full supported list is
// the all-bands value of both lists).
void bandMasksOf(const BandTable& table, const QList<unsigned int>& current, unsigned long long* band,
                 unsigned long long* lteBand);
// The CurrentBands list for a write of the two masks (either may keep its
// bands); false when a mask names a band the modem does not have. On a
// modem that reports no bands, masks that keep the bands (or take "all" of
// none) give an empty list: nothing to write.
bool bandsForMasks(const BandTable& table, const QList<unsigned int>& current, unsigned long long band,
                   unsigned long long lteBand, QList<unsigned int>* bands);

// `bands` as SetCurrentBands takes them: `ANY` when they are every band of
// the two lists.
QList<unsigned int> bandsToWrite(const BandTable& table, const QList<unsigned int>& bands);

// Whether two CurrentBands lists select the same bands of the two lists
// ("any" is every supported band; others, "unknown" among them, do not
// count).
bool sameBands(const BandTable& table, const QList<unsigned int>& a, const QList<unsigned int>& b);

// ---- networks -------------------------------------------------------------
// 2G (GSM, GPRS, EDGE, 1xRTT), 3G (UMTS, HSPA..., EVDO), LTE; 1 when none.
unsigned char accessTechOf(unsigned int technologies);
bool srvStatusOf(const ModemProperties& modem, int* status);
// The registered network; false while the modem is registered nowhere.
bool currentPlmnOf(const ModemProperties& modem, _KORV_ST_PLMNTYPE* plmn);
// The search-result payload (a whole _KORV_ST_PLMNLIST) of Scan's answer:
// the first entries that fit; entries without a usable code are left out.
QByteArray searchPayload(const QVariantList& networks, int* usable);

// ---- text -----------------------------------------------------------------
void copyText(char* target, size_t size, const QString& text);
}

#endif
