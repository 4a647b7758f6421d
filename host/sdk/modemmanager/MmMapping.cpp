/*
 * Translates between ModemManager's properties and the codes, masks and records of the device
 * library. One half reads a modem's properties, already turned into plain Qt values, and answers
 * false when a property it needs is missing or of another type. The other half turns a caller's
 * request into what the modem can be asked for: parseOrderCode() gives a family and a mode set,
 * which capabilitiesFor() and nearestModeSet() match against what the modem supports. Band masks
 * make sense only with the table from bandTableOf(), so reading and writing must use tables of the
 * same supported bands. Nothing here keeps state between calls.
 */
#include "MmMapping.h"

#include <ModemManager.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace MmInternal
{
const char* const kService = MM_DBUS_SERVICE;
const char* const kManagerPath = MM_DBUS_PATH;
const char* const kModemInterface = MM_DBUS_INTERFACE_MODEM;
const char* const kModem3gppInterface = MM_DBUS_INTERFACE_MODEM_MODEM3GPP;
const char* const kModemCdmaInterface = MM_DBUS_INTERFACE_MODEM_MODEMCDMA;
const char* const kSimInterface = MM_DBUS_INTERFACE_SIM;
const char* const kBearerInterface = MM_DBUS_INTERFACE_BEARER;

namespace
{
// The radio technologies the order codes speak of.
constexpr unsigned int kOrderModes = MM_MODEM_MODE_2G | MM_MODEM_MODE_3G | MM_MODEM_MODE_4G;
// TD-SCDMA counts as 3GPP too, so code that must tell it apart has to test for it before
// has3gpp().
constexpr unsigned int k3gppCapabilities =
    MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_LTE | MM_MODEM_CAPABILITY_5GNR | MM_MODEM_CAPABILITY_TDS;
// Access technology "unknown": SelectCurPlmn takes it as any technology.
constexpr unsigned char kActUnknown = 1;
// Mask bit 30 is the "keep the current band" value, and bits 0-29 together
// are the band list's "All Bands": a band of that list gets neither bit 30
// nor bit 29, so that no set of its bands adds up to either value.
constexpr int kUnchangedBit = 30;
constexpr int kFirstSkippedBit = 29;
constexpr int kSkippedBits = 2;
// 61 bands: the last index, 60, lands on bit 62, which leaves bit 63 unused.
constexpr int kMaxBandsPerList = 64 - 1 - kSkippedBits;

struct BandInfo
{
    unsigned int value;
    const char* name;
    bool lte;
};

// Generated at build time from the doc comments of ModemManager-enums.h.
const BandInfo kBandInfo[] = {
#include "MmBandNames.inc"
};

// Null for a value the enumeration does not name; bandTableOf() uses that to leave such bands out.
const BandInfo* bandInfo(unsigned int band)
{
    for (const BandInfo& info : kBandInfo) {
        if (info.value == band)
            return &info;
    }
    return nullptr;
}

bool hasCdma(unsigned int capabilities)
{
    return capabilities & MM_MODEM_CAPABILITY_CDMA_EVDO;
}

bool has3gpp(unsigned int capabilities)
{
    return capabilities & k3gppCapabilities;
}

int bitCount(unsigned int value)
{
    int count = 0;
    // Each round clears the lowest bit set, so binary 1010 becomes 1000, then 0, and the count is
    // 2.
    for (; value; value &= value - 1)
        ++count;
    return count;
}

// Codes of one technology of a 3GPP modem, best first.
const char* codeOf3gpp(unsigned int mode)
{
    switch (mode) {
    case MM_MODEM_MODE_4G:
        return "03";
    case MM_MODEM_MODE_3G:
        return "02";
    case MM_MODEM_MODE_2G:
        return "01";
    default:
        return "";
    }
}

// The preferred technology comes first, the other allowed ones follow from 4G down to 2G. With 2G,
// 3G and 4G allowed and 3G preferred the code is "020301"; without a preference it is "030201". It
// is empty when none of the three is allowed.
QString codeOfModes(unsigned int allowed, unsigned int preferred)
{
    QString code;
    if (preferred & allowed & kOrderModes)
        code += QLatin1String(codeOf3gpp(preferred & allowed & kOrderModes));
    for (unsigned int mode : {unsigned(MM_MODEM_MODE_4G), unsigned(MM_MODEM_MODE_3G), unsigned(MM_MODEM_MODE_2G)}) {
        if ((allowed & mode) && !(preferred & mode))
            code += QLatin1String(codeOf3gpp(mode));
    }
    return code;
}

// The allowed modes a modem offers at most, over all its mode sets.
unsigned int allModesOf(const QList<ModeSet>& sets)
{
    // Modes outside kOrderModes are masked off, so that orderCodeOf() can compare the union with a
    // set's allowed modes.
    unsigned int all = 0;
    for (const ModeSet& set : sets)
        all |= set.allowed & kOrderModes;
    return all;
}

// `supported` may be null for a caller that needs the current capabilities alone.
bool readCapabilities(const ModemProperties& modem, unsigned int* current, QList<unsigned int>* supported)
{
    const QVariantMap properties = modem.modem();
    return readUint(properties, "CurrentCapabilities", current)
           && (!supported || readUintList(properties, "SupportedCapabilities", supported));
}

// Counts the capability sets the modem can switch between. One set that joins several technologies
// is still single-mode.
bool isMultiMode(const QList<unsigned int>& supported)
{
    return supported.size() > 1;
}

// The type must match exactly: QVariant would otherwise convert, and a missing property would read
// as 0 or an empty text. On false `out` is left as it was, so callers can preset a default and
// ignore the result.
template <typename T>
bool readExact(const QVariantMap& properties, const char* key, QMetaType::Type type, T* out)
{
    const QVariant value = properties.value(QLatin1String(key));
    if (!out || value.userType() != type)
        return false;
    *out = value.value<T>();
    return true;
}

// Gives the mode numbers that multiModeOf() lists. The highest 3GPP technology in the code
// decides, not the first: "0201" gives 3, but "020301" gives 6 although it prefers 3G. 8 means no
// mode.
int modeOfCode(const QString& code)
{
    if (code == QLatin1String("04") || code == QLatin1String("07") || code == QLatin1String("0407")
        || code == QLatin1String("0704"))
        return 2;
    if (code == QLatin1String("00"))
        return 0;
    if (code.contains(QLatin1String("03")))
        return 6;
    if (code.contains(QLatin1String("02")))
        return 3;
    if (code.contains(QLatin1String("01")))
        return 1;
    return 8;
}
}

// ---- typed reads ---------------------------------------------------------------

bool readInt(const QVariantMap& properties, const char* key, int* out)
{
    return readExact(properties, key, QMetaType::Int, out);
}

bool readUint(const QVariantMap& properties, const char* key, unsigned int* out)
{
    return readExact(properties, key, QMetaType::UInt, out);
}

bool readString(const QVariantMap& properties, const char* key, QString* out)
{
    return readExact(properties, key, QMetaType::QString, out);
}

bool readBool(const QVariantMap& properties, const char* key, bool* out)
{
    return readExact(properties, key, QMetaType::Bool, out);
}

// All or nothing: one entry of another type fails the whole list and leaves `out` untouched, so a
// caller never works with part of it. An empty list is a valid answer.
bool readUintList(const QVariantMap& properties, const char* key, QList<unsigned int>* out)
{
    const QVariant value = properties.value(QLatin1String(key));
    if (value.userType() != QMetaType::QVariantList)
        return false;
    QList<unsigned int> values;
    for (const QVariant& entry : value.toList()) {
        if (entry.userType() != QMetaType::UInt)
            return false;
        values << entry.toUInt();
    }
    *out = values;
    return true;
}

// The pair of allowed and preferred modes arrives as a structure, which plainValue() has made a
// list of two. The size is tested before the entries are looked at.
bool readModeSet(const QVariant& value, ModeSet* out)
{
    const QVariantList pair = value.toList();
    if (value.userType() != QMetaType::QVariantList || pair.size() != 2 || pair[0].userType() != QMetaType::UInt
        || pair[1].userType() != QMetaType::UInt)
        return false;
    out->allowed = pair[0].toUInt();
    out->preferred = pair[1].toUInt();
    return true;
}

// As with readUintList(), one malformed pair fails the whole list.
bool readModeSets(const QVariantMap& properties, const char* key, QList<ModeSet>* out)
{
    const QVariant value = properties.value(QLatin1String(key));
    if (value.userType() != QMetaType::QVariantList)
        return false;
    QList<ModeSet> sets;
    for (const QVariant& entry : value.toList()) {
        ModeSet set;
        if (!readModeSet(entry, &set))
            return false;
        sets << set;
    }
    *out = sets;
    return true;
}

// ---- device state ----------------------------------------------------------------

bool devStatusOf(const ModemProperties& modem, int* status)
{
    // State is a signed number on the bus, since "failed" is negative; readUint() would refuse it.
    // Failed, unknown and initialising lie below "locked" and give status 0.
    int state = 0;
    if (!readInt(modem.modem(), "State", &state))
        return false;
    // Locked still is a device that answers: the SIM status tells the rest.
    *status = state >= MM_MODEM_STATE_LOCKED ? KORV_DEV_STATUS_READY : 0;
    return true;
}

bool simStatusOf(const ModemProperties& modem, int* status)
{
    // A missing SIM shows in either of two ways: the modem failed for that reason, or its SIM path
    // is empty or "/", the path that names no object. This is tested before the lock, because the
    // lock property says nothing about whether there is a card. An absent Sim property is no proof
    // of a missing card, and the lock then decides.
    const QVariantMap properties = modem.modem();
    int state = 0;
    unsigned int reason = 0;
    QString simPath;
    const bool missing =
        (readInt(properties, "State", &state) && state == MM_MODEM_STATE_FAILED
         && readUint(properties, "StateFailedReason", &reason) && reason == MM_MODEM_STATE_FAILED_REASON_SIM_MISSING)
        || (readExact(properties, "Sim", QMetaType::QString, &simPath)
            && (simPath.isEmpty() || simPath == QLatin1String("/")));
    if (missing) {
        *status = KORV_SIM_STATUS_NONE;
        return true;
    }
    unsigned int lock = 0;
    if (!readUint(properties, "UnlockRequired", &lock))
        return false;
    // An unknown lock counts as locked, so the SIM is not called ready too early. The
    // personalisation locks are not in this list: with one of them the SIM is ready, and
    // cardLockOf() reports the lock.
    const bool simLocked = lock == MM_MODEM_LOCK_UNKNOWN || lock == MM_MODEM_LOCK_SIM_PIN
                           || lock == MM_MODEM_LOCK_SIM_PIN2 || lock == MM_MODEM_LOCK_SIM_PUK
                           || lock == MM_MODEM_LOCK_SIM_PUK2;
    *status = simLocked ? 0 : KORV_SIM_STATUS_READY;
    return true;
}

bool cardLockOf(const ModemProperties& modem, unsigned char* lock)
{
    // The test below is a range over the lock enumeration, whose personalisation locks stand
    // together from PH_SP_PIN to PH_NETSUB_PUK.
    unsigned int required = 0;
    if (!readUint(modem.modem(), "UnlockRequired", &required))
        return false;
    // The device itself is locked (to a network, provider, corporation or
    // SIM): the personalisation locks, not the SIM's own PIN.
    const bool deviceLocked = required >= MM_MODEM_LOCK_PH_SP_PIN && required <= MM_MODEM_LOCK_PH_NETSUB_PUK;
    *lock = deviceLocked ? KORV_CARD_LOCKED : 0;
    return true;
}

bool rfSwitchOf(const ModemProperties& modem, _KORV_ST_RFSWITCH* rf)
{
    unsigned int power = 0;
    if (!readUint(modem.modem(), "PowerState", &power) || power == MM_MODEM_POWER_STATE_UNKNOWN)
        return false;
    // ModemManager has no hardware switch of its own: the hardware state
    // is always on, the software state follows the power state. A modem
    // nothing has enabled (or that is being enabled or disabled) has its
    // radio out of use: off.
    int state = MM_MODEM_STATE_UNKNOWN;
    // The result is ignored on purpose: without a State the variable stays "unknown", which does
    // not count as disabled, and the power state alone decides.
    readInt(modem.modem(), "State", &state);
    const bool disabled =
        state == MM_MODEM_STATE_DISABLED || state == MM_MODEM_STATE_DISABLING || state == MM_MODEM_STATE_ENABLING;
    rf->swState = power == MM_MODEM_POWER_STATE_ON && !disabled ? 1 : 0;
    rf->hwState = 1;
    return true;
}

bool productTypeOf(const ModemProperties& modem, _KORV_EN_PRODUCT_TYPE* type)
{
    unsigned int current = 0;
    QList<unsigned int> supported;
    if (!readCapabilities(modem, &current, &supported))
        return false;
    // A multi-mode modem keeps one layout whatever mode runs now.
    unsigned int capabilities = current;
    // Without this the type would change when the modem switches from one capability set to
    // another.
    if (isMultiMode(supported)) {
        for (unsigned int entry : supported)
            capabilities |= entry;
    }
    // The order decides for mixed capabilities: TD-SCDMA first because has3gpp() is true of it as
    // well, and 3GPP before CDMA, so that a modem with both is a WCDMA product.
    if (capabilities & MM_MODEM_CAPABILITY_TDS)
        *type = PRODUCT_TYPE_TDSCDMA;
    else if (has3gpp(capabilities))
        *type = PRODUCT_TYPE_WCDMA;
    else if (hasCdma(capabilities))
        *type = PRODUCT_TYPE_CDMA;
    else
        *type = PRODUCT_TYPE_UNKNOWN;
    return true;
}

bool deviceNameOf(const ModemProperties& modem, QString* name)
{
    return readString(modem.modem(), "Model", name);
}

// The carrier configuration's name goes first; if it is missing or empty, the SIM's operator
// identifier stands in. Empty when neither can be read.
QString customizeNameOf(const ModemProperties& modem)
{
    QString name;
    if (readString(modem.modem(), "CarrierConfiguration", &name) && !name.isEmpty())
        return name;
    if (readString(modem.sim, "OperatorIdentifier", &name))
        return name;
    return QString();
}

bool multiModeOf(const ModemProperties& modem, bool* multiMode, QList<int>* modes, int* currentMode)
{
    unsigned int current = 0;
    QList<unsigned int> supported;
    QList<ModeSet> sets;
    if (!readCapabilities(modem, &current, &supported) || !readModeSets(modem.modem(), "SupportedModes", &sets))
        return false;
    *multiMode = isMultiMode(supported);
    // The library's order: global, GSM, WCDMA, TD-SCDMA, LTE, CDMA.
    unsigned int all = 0;
    for (unsigned int entry : supported)
        all |= entry;
    const unsigned int modeBits = allModesOf(sets);
    // The numbers are the library's modes, added in the order it lists them and not by value: 2,
    // CDMA, comes last.
    QList<int> offered;
    bool global = false;
    // Global needs one capability set with both CDMA and 3GPP. A modem that can only switch
    // between a CDMA set and a GSM/LTE set is not global: while it runs CDMA, it offers 1, 3, 6
    // and 2.
    for (unsigned int entry : supported)
        global = global || (hasCdma(entry) && has3gpp(entry));
    if (global)
        offered << 0;
    if (all & MM_MODEM_CAPABILITY_GSM_UMTS) {
        // The mode sets can rule out 2G or 3G only while the modem runs with GSM/UMTS. While it
        // runs without, both are offered.
        if (modeBits & MM_MODEM_MODE_2G || !(current & MM_MODEM_CAPABILITY_GSM_UMTS))
            offered << 1;
        if (modeBits & MM_MODEM_MODE_3G || !(current & MM_MODEM_CAPABILITY_GSM_UMTS))
            offered << 3;
    }
    if (all & MM_MODEM_CAPABILITY_TDS)
        offered << 4;
    if (all & MM_MODEM_CAPABILITY_LTE)
        offered << 6;
    if (hasCdma(all))
        offered << 2;
    *modes = *multiMode ? offered : QList<int>();
    QString code;
    *currentMode = currentOrderCodeOf(modem, &code) ? modeOfCode(code) : 8;
    // A single-mode modem may well have an order code, but it has no mode to choose, so the number
    // found above is dropped.
    if (!*multiMode)
        *currentMode = 8;
    return true;
}

int connectionCountOf(const ModemProperties& modem)
{
    int connected = 0;
    for (bool isConnected : modem.bearersConnected)
        connected += isConnected ? 1 : 0;
    return connected;
}

// ---- acquisition orders --------------------------------------------------------

QString orderCodeOf(unsigned int capabilities, const ModeSet& modes, bool multiMode, unsigned int allModes)
{
    // A global capability set is "00" whatever its modes are.
    if (hasCdma(capabilities) && has3gpp(capabilities))
        return QStringLiteral("00");
    const unsigned int allowed = modes.allowed & kOrderModes;
    if (hasCdma(capabilities)) {
        // 1xRTT counts as 2G, EVDO as 3G.
        const bool oneX = allowed & MM_MODEM_MODE_2G;
        const bool evdo = allowed & MM_MODEM_MODE_3G;
        return oneX && evdo ? QStringLiteral("0407") : evdo ? QStringLiteral("07") : QStringLiteral("04");
    }
    // On a single-mode modem "00" means automatic: several technologies, everything the modem has,
    // and no preference. On a multi-mode modem "00" is kept for global, so the same set is spelled
    // out: 2G, 3G and 4G give "00" on the first and "030201" on the second. A modem with 4G alone
    // has nothing to choose between and gives "03".
    if (!multiMode && bitCount(allowed) > 1 && allowed == (allModes & kOrderModes) && !(modes.preferred & allowed))
        return QStringLiteral("00");
    return codeOfModes(allowed, modes.preferred);
}

// False also when the code comes out empty, as when the modem is allowed none of 2G, 3G and 4G.
bool currentOrderCodeOf(const ModemProperties& modem, QString* code)
{
    unsigned int current = 0;
    QList<unsigned int> supported;
    ModeSet modes;
    QList<ModeSet> sets;
    if (!readCapabilities(modem, &current, &supported)
        || !readModeSet(modem.modem().value(QStringLiteral("CurrentModes")), &modes)
        || !readModeSets(modem.modem(), "SupportedModes", &sets))
        return false;
    *code = orderCodeOf(current, modes, isMultiMode(supported), allModesOf(sets));
    return !code->isEmpty();
}

// The mode sets are taken as describing the capabilities in use now, and each is turned into the
// code currentOrderCodeOf() would give it. For the capabilities a multi-mode modem could switch to
// there are no mode sets to go by, so fixed codes are added. Different sets can give the same
// code, which is listed once. Empty when the properties cannot be read.
QStringList offeredOrderCodes(const ModemProperties& modem)
{
    unsigned int current = 0;
    QList<unsigned int> supported;
    QList<ModeSet> sets;
    if (!readCapabilities(modem, &current, &supported) || !readModeSets(modem.modem(), "SupportedModes", &sets))
        return {};
    const bool multiMode = isMultiMode(supported);
    QStringList codes;
    const auto add = [&codes](const QString& code) {
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    };
    for (const ModeSet& set : sets)
        add(orderCodeOf(current, set, multiMode, allModesOf(sets)));
    if (!multiMode)
        return codes;
    // The other capabilities of a multi-mode modem: their usual codes.
    for (unsigned int entry : supported) {
        // Its codes are already in the list, from the modem's own mode sets.
        if (entry == current)
            continue;
        if (hasCdma(entry) && has3gpp(entry))
            add(QStringLiteral("00"));
        else if (hasCdma(entry)) {
            for (const char* code : {"04", "07", "0407"})
                add(QLatin1String(code));
        } else if (has3gpp(entry)) {
            for (const char* code : {"01", "02", "0201"})
                add(QLatin1String(code));
            if (entry & MM_MODEM_CAPABILITY_LTE) {
                add(QStringLiteral("03"));
                add(QStringLiteral("030201"));
            }
        }
    }
    return codes;
}

// Reads the code two digits at a time; the first technology is the preferred one. "0201" becomes
// 2G and 3G allowed with 3G preferred, in the 3GPP family. "00" is valid only alone, since as a
// pair within a longer code it matches nothing. `request` is written only when the whole code is
// accepted.
bool parseOrderCode(const QString& code, OrderRequest* request)
{
    if (code.isEmpty() || code.size() % 2 != 0)
        return false;
    if (code == QLatin1String("00")) {
        *request = OrderRequest();
        request->family = OrderRequest::Global;
        request->any = true;
        return true;
    }
    OrderRequest parsed;
    bool cdma = false;
    bool threeGpp = false;
    bool tds = false;
    for (int i = 0; i < code.size(); i += 2) {
        const QStringView pair = QStringView(code).mid(i, 2);
        unsigned int mode = 0;
        if (pair == QLatin1String("01"))
            mode = MM_MODEM_MODE_2G, threeGpp = true;
        else if (pair == QLatin1String("02"))
            mode = MM_MODEM_MODE_3G, threeGpp = true;
        else if (pair == QLatin1String("03"))
            mode = MM_MODEM_MODE_4G, threeGpp = true;
        else if (pair == QLatin1String("04"))
            mode = MM_MODEM_MODE_2G, cdma = true;
        else if (pair == QLatin1String("07"))
            mode = MM_MODEM_MODE_3G, cdma = true;
        else if (pair == QLatin1String("05"))
            mode = MM_MODEM_MODE_3G, tds = true; // TD-SCDMA is a 3G technology
        else
            return false; // "06" (WiMAX) and unknown codes: nothing to ask for
        // A technology may appear once. This refuses "0202" and also "0205", since WCDMA and
        // TD-SCDMA are both 3G to ModemManager and one mode set cannot hold them apart.
        if (parsed.modes.allowed & mode)
            return false;
        if (parsed.modes.allowed == 0)
            parsed.modes.preferred = mode;
        parsed.modes.allowed |= mode;
    }
    // CDMA does not mix with the others, while TD-SCDMA may stand beside GSM: "0501" is accepted
    // and belongs to the TD-SCDMA family.
    if (cdma && (threeGpp || tds))
        return false;
    // One technology is not a preference.
    if (bitCount(parsed.modes.allowed) == 1)
        parsed.modes.preferred = MM_MODEM_MODE_NONE;
    parsed.family = cdma ? OrderRequest::Cdma : tds ? OrderRequest::TdScdma : OrderRequest::ThreeGpp;
    *request = parsed;
    return true;
}

// A modem accepts only mode sets it lists, so the closest one is chosen by score: an exact match,
// then a set that holds all wanted modes with few others, then one that shares some. With 2G and
// 3G wanted, a set of 2G, 3G and 4G scores 1990 and one of 3G alone 1009. A matching preference
// adds 5, less than the 10 a surplus mode costs in the second group. The first of equal scores
// wins; false when no set shares a wanted mode.
bool nearestModeSet(const QList<ModeSet>& supported, const ModeSet& wanted, ModeSet* chosen)
{
    const unsigned int want = wanted.allowed & kOrderModes;
    int bestScore = -1;
    for (const ModeSet& set : supported) {
        const unsigned int allowed = set.allowed & kOrderModes;
        if (!(allowed & want))
            continue;
        const bool samePreference = (set.preferred & kOrderModes) == (wanted.preferred & kOrderModes);
        int score;
        if (allowed == want)
            score = 3000;
        else if ((allowed & want) == want)
            score = 2000 - 10 * bitCount(allowed ^ want);
        else
            score = 1000 + 10 * bitCount(allowed & want) - bitCount(allowed ^ want);
        score += samePreference ? 5 : 0;
        if (score > bestScore) {
            bestScore = score;
            *chosen = set;
        }
    }
    return bestScore >= 0;
}

// A set with both CDMA and 3GPP belongs to Global and to neither of the two plain families, so
// asking for one of those never selects a global set.
bool familyMatches(OrderRequest::Family family, unsigned int capabilities)
{
    switch (family) {
    case OrderRequest::Global:
        return hasCdma(capabilities) && has3gpp(capabilities);
    case OrderRequest::Cdma:
        return hasCdma(capabilities) && !has3gpp(capabilities);
    case OrderRequest::TdScdma:
        return capabilities & MM_MODEM_CAPABILITY_TDS;
    case OrderRequest::ThreeGpp:
        return has3gpp(capabilities) && !hasCdma(capabilities);
    }
    return false;
}

bool capabilitiesFor(OrderRequest::Family family, const QList<unsigned int>& supported, bool wantsLte,
                     unsigned int* capabilities)
{
    // The first set of the family is the fallback; a later one replaces it only if it agrees with
    // wantsLte. With GSM/UMTS and GSM/UMTS plus LTE supported, wantsLte moves the choice to the
    // second, and without it the first stays. So a set is found even when none agrees about LTE.
    bool found = false;
    for (unsigned int entry : supported) {
        if (!familyMatches(family, entry))
            continue;
        // Prefer the set with LTE when LTE is asked for, without it otherwise.
        const bool better = !found || (bool(entry & MM_MODEM_CAPABILITY_LTE) == wantsLte);
        if (better)
            *capabilities = entry;
        found = true;
    }
    return found;
}

// ---- CDMA preferred mode -----------------------------------------------------

bool cdmaPrefModeOf(const ModemProperties& modem, _KORV_EN_CDMAPREFMODE* mode)
{
    unsigned int current = 0;
    ModeSet modes;
    // Only the capabilities in use now count: a multi-mode modem running 3GPP has no CDMA
    // preference to report, even if it could switch to CDMA.
    if (!readCapabilities(modem, &current, nullptr) || !hasCdma(current)
        || !readModeSet(modem.modem().value(QStringLiteral("CurrentModes")), &modes))
        return false;
    const bool oneX = modes.allowed & MM_MODEM_MODE_2G;
    const bool evdo = modes.allowed & MM_MODEM_MODE_3G;
    if (!oneX && !evdo)
        return false;
    *mode = oneX && evdo ? KORV_CDMAPREFMODE_HYBRID : evdo ? KORV_CDMAPREFMODE_EVDO_ONLY : KORV_CDMAPREFMODE_CDMA_ONLY;
    return true;
}

// The reverse of cdmaPrefModeOf(): 2G stands for 1xRTT and 3G for EVDO. Hybrid allows both and
// prefers neither. A mode without a set of its own gives false and leaves `modes` alone.
bool cdmaModeSetFor(_KORV_EN_CDMAPREFMODE mode, ModeSet* modes)
{
    switch (mode) {
    case KORV_CDMAPREFMODE_CDMA_ONLY:
        *modes = {MM_MODEM_MODE_2G, MM_MODEM_MODE_NONE};
        return true;
    case KORV_CDMAPREFMODE_EVDO_ONLY:
        *modes = {MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE};
        return true;
    case KORV_CDMAPREFMODE_HYBRID:
        *modes = {MM_MODEM_MODE_2G | MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE};
        return true;
    default:
        return false;
    }
}

// ---- bands ---------------------------------------------------------------------

bool isLteBand(unsigned int band)
{
    const BandInfo* info = bandInfo(band);
    return info && info->lte;
}

QString bandName(unsigned int band)
{
    const BandInfo* info = bandInfo(band);
    // A band the enumeration does not name still gets a text, so 999 would read "Band 999".
    return info ? QString::fromLatin1(info->name) : QStringLiteral("Band %1").arg(band);
}

// Index 28 gives bit 28 and index 29 gives bit 31, past the two reserved bits. The index must stay
// below kMaxBandsPerList, or the shift could leave the 64 bits.
unsigned long long bitOf(int index)
{
    return 1ULL << (index < kFirstSkippedBit ? index : index + kSkippedBits);
}

namespace
{
// The mask of E-UTRAN band `band`: bit n - 1 for band n; 0 for a band no
// mask can name.
unsigned long long lteBandMask(unsigned int band)
{
    // The subtraction is unsigned and wraps for a band below E-UTRAN 1, so the next line tests the
    // band itself as well. Band 3 gives bit 2, mask 4. Band 31 would need bit 30, the "keep"
    // value, and bands above 64 have no bit: these give 0.
    const unsigned int number = band - MM_MODEM_BAND_EUTRAN_1 + 1;
    if (band < MM_MODEM_BAND_EUTRAN_1 || number > 64 || number == kUnchangedBit + 1)
        return 0;
    return 1ULL << (number - 1);
}
}

BandTable bandTableOf(const QList<unsigned int>& supportedBands)
{
    BandTable table;
    // Sorted and without duplicates, so that a band's position, and with it its bit, depends on
    // which bands the modem supports and not on the order it reports them in.
    QList<unsigned int> sorted = supportedBands;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (unsigned int band : sorted) {
        // Only bands the enumeration names: "any", "unknown" and new values
        // have no place in a list a person picks from.
        const BandInfo* info = bandInfo(band);
        if (info && info->lte && lteBandMask(band)) {
            table.lteBands << band;
            table.lteBandMasks << lteBandMask(band);
        } else if (info && !info->lte && table.bands.size() < kMaxBandsPerList) {
            // The size before the append is the new band's index: the first band gets bit 0. LTE
            // bands are different: their bit follows from the band number, so it is the same on
            // each modem.
            table.bandMasks << bitOf(int(table.bands.size()));
            table.bands << band;
        }
    }
    return table;
}

namespace
{
// True when the modem says "any" or when each band of both lists is in use. Two empty lists also
// give true, which callers have to allow for.
bool isAny(const BandTable& table, const QList<unsigned int>& current)
{
    if (current.contains(MM_MODEM_BAND_ANY))
        return true;
    for (unsigned int band : table.bands + table.lteBands) {
        if (!current.contains(band))
            return false;
    }
    return true;
}

unsigned long long maskOf(const QList<unsigned int>& list, const QList<unsigned long long>& masks,
                          const QList<unsigned int>& current, unsigned long long all)
{
    unsigned long long mask = 0;
    // A list in full use is reported as the "all" value and not as the sum of its bits, even when
    // the other list is only partly in use. An empty list can never be "all" and gives 0.
    bool every = !list.isEmpty();
    for (int i = 0; i < list.size(); ++i) {
        if (current.contains(list[i]))
            mask |= masks[i];
        else
            every = false;
    }
    return every ? all : mask;
}

// The bands of one list a mask names; false for a bit naming no band. A
// list the modem reports no band of keeps nothing and takes "all" of none.
bool bandsOfMask(const QList<unsigned int>& list, const QList<unsigned long long>& masks,
                 const QList<unsigned int>& current, unsigned long long mask, unsigned long long all,
                 QList<unsigned int>* bands)
{
    // 0 is treated like "unchanged", as a choice made in one list only must not empty the other.
    // If the modem reports "any", keeping means the whole list.
    if (mask == kBandUnchanged || mask == 0) {
        for (unsigned int band : list) {
            if (current.contains(band) || current.contains(MM_MODEM_BAND_ANY))
                *bands << band;
        }
        return true;
    }
    if (mask == all) {
        *bands << list;
        return true;
    }
    // Collects the bits that matched a band; a bit left over names none, and the mask is refused.
    // With bands on bits 0 to 2, mask 5 names two bands, while mask 9 leaves bit 3 and fails. Some
    // bands may already be in `bands` by then, so the caller must drop them on false.
    unsigned long long named = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (mask & masks[i]) {
            *bands << list[i];
            named |= masks[i];
        }
    }
    return named == mask;
}
}

void bandMasksOf(const BandTable& table, const QList<unsigned int>& current, unsigned long long* band,
                 unsigned long long* lteBand)
{
    // "Any" covers both lists, so each gets its own "all" value, or 0 if the modem has no band of
    // that list.
    if (isAny(table, current)) {
        *band = table.bands.isEmpty() ? 0 : kAllBands;
        *lteBand = table.lteBands.isEmpty() ? 0 : kAllLteBands;
        return;
    }
    *band = maskOf(table.bands, table.bandMasks, current, kAllBands);
    *lteBand = maskOf(table.lteBands, table.lteBandMasks, current, kAllLteBands);
}

bool bandsForMasks(const BandTable& table, const QList<unsigned int>& current, unsigned long long band,
                   unsigned long long lteBand, QList<unsigned int>* bands)
{
    // Both lists are gathered in a local one, because a modem takes its bands as a single list and
    // because a refused mask must not leave half a choice in `bands`. The result can be empty with
    // true, when there was nothing to keep.
    QList<unsigned int> chosen;
    if (!bandsOfMask(table.bands, table.bandMasks, current, band, kAllBands, &chosen)
        || !bandsOfMask(table.lteBands, table.lteBandMasks, current, lteBand, kAllLteBands, &chosen))
        return false;
    *bands = bandsToWrite(table, chosen);
    return true;
}

QList<unsigned int> bandsToWrite(const BandTable& table, const QList<unsigned int>& bands)
{
    // A full choice is written as "any". The test for empty comes first because isAny() is true of
    // an empty choice when the table has no bands.
    return !bands.isEmpty() && isAny(table, bands) ? QList<unsigned int>{MM_MODEM_BAND_ANY} : bands;
}

bool sameBands(const BandTable& table, const QList<unsigned int>& a, const QList<unsigned int>& b)
{
    // Only the bands of the two lists count: "unknown" and bands the lists
    // do not show are neither written nor compared.
    const auto selection = [&table](const QList<unsigned int>& bands) {
        // "Any" is written out as the table's bands, so that a modem that answers "any" and one
        // that lists each of them compare equal. The order of the lists and repeated bands make no
        // difference.
        QList<unsigned int> expanded;
        for (unsigned int band : table.bands + table.lteBands) {
            if (bands.contains(band) || bands.contains(MM_MODEM_BAND_ANY))
                expanded << band;
        }
        std::sort(expanded.begin(), expanded.end());
        return expanded;
    };
    return selection(a) == selection(b);
}

// ---- networks ------------------------------------------------------------------

unsigned char accessTechOf(unsigned int technologies)
{
    // The three groups are tested from the newest down, as a modem can report several technologies
    // at once: LTE together with GSM gives E-UTRAN. 5G is counted with LTE, EVDO with UTRAN and
    // 1xRTT with GSM.
    const unsigned int lte = MM_MODEM_ACCESS_TECHNOLOGY_LTE | MM_MODEM_ACCESS_TECHNOLOGY_LTE_CAT_M
                             | MM_MODEM_ACCESS_TECHNOLOGY_LTE_NB_IOT | MM_MODEM_ACCESS_TECHNOLOGY_5GNR;
    const unsigned int utran = MM_MODEM_ACCESS_TECHNOLOGY_UMTS | MM_MODEM_ACCESS_TECHNOLOGY_HSDPA
                               | MM_MODEM_ACCESS_TECHNOLOGY_HSUPA | MM_MODEM_ACCESS_TECHNOLOGY_HSPA
                               | MM_MODEM_ACCESS_TECHNOLOGY_HSPA_PLUS | MM_MODEM_ACCESS_TECHNOLOGY_EVDO0
                               | MM_MODEM_ACCESS_TECHNOLOGY_EVDOA | MM_MODEM_ACCESS_TECHNOLOGY_EVDOB;
    const unsigned int gsm = MM_MODEM_ACCESS_TECHNOLOGY_GSM | MM_MODEM_ACCESS_TECHNOLOGY_GSM_COMPACT
                             | MM_MODEM_ACCESS_TECHNOLOGY_GPRS | MM_MODEM_ACCESS_TECHNOLOGY_EDGE
                             | MM_MODEM_ACCESS_TECHNOLOGY_1XRTT;
    // "Any" has each bit set and would pass for LTE below, so it is caught first.
    if (technologies == MM_MODEM_ACCESS_TECHNOLOGY_ANY)
        return kActUnknown;
    if (technologies & lte)
        return KORV_ACT_EUTRAN;
    if (technologies & utran)
        return KORV_ACT_UTRAN;
    if (technologies & gsm)
        return KORV_ACT_GSM;
    return kActUnknown;
}

// A readable 3GPP registration state settles the answer, even when it says "not registered"; the
// CDMA states are looked at only without one. False means that neither could be read, which is not
// the same as status 0.
bool srvStatusOf(const ModemProperties& modem, int* status)
{
    unsigned int state = 0;
    if (modem.has(kModem3gppInterface) && readUint(modem.modem3gpp(), "RegistrationState", &state)) {
        // Registration for SMS only counts as registered; searching, denied and the states not
        // listed here give 0.
        switch (state) {
        case MM_MODEM_3GPP_REGISTRATION_STATE_HOME:
        case MM_MODEM_3GPP_REGISTRATION_STATE_ROAMING:
        case MM_MODEM_3GPP_REGISTRATION_STATE_HOME_SMS_ONLY:
        case MM_MODEM_3GPP_REGISTRATION_STATE_ROAMING_SMS_ONLY:
        case MM_MODEM_3GPP_REGISTRATION_STATE_HOME_CSFB_NOT_PREFERRED:
        case MM_MODEM_3GPP_REGISTRATION_STATE_ROAMING_CSFB_NOT_PREFERRED:
            *status = KORV_SRV_STATUS_REGISTERED;
            break;
        default:
            *status = 0;
        }
        return true;
    }
    unsigned int oneX = 0;
    unsigned int evdo = 0;
    const QVariantMap cdma = modem.modemCdma();
    if (modem.has(kModemCdmaInterface) && readUint(cdma, "Cdma1xRegistrationState", &oneX)
        && readUint(cdma, "EvdoRegistrationState", &evdo)) {
        // Registered, home and roaming follow each other in the CDMA enumeration, with "unknown"
        // below them. Either of the two networks is enough.
        const bool registered =
            oneX >= MM_MODEM_CDMA_REGISTRATION_STATE_REGISTERED || evdo >= MM_MODEM_CDMA_REGISTRATION_STATE_REGISTERED;
        *status = registered ? KORV_SRV_STATUS_REGISTERED : 0;
        return true;
    }
    return false;
}

bool currentPlmnOf(const ModemProperties& modem, _KORV_ST_PLMNTYPE* plmn)
{
    int status = 0;
    QString code;
    QString name;
    unsigned int technologies = 0;
    const QVariantMap threeGpp = modem.modem3gpp();
    // The operator code comes from the 3GPP interface, so a modem registered through CDMA alone
    // has no PLMN to report. A code of eight bytes or more is refused, since cutting it would name
    // another network.
    if (!srvStatusOf(modem, &status) || status != KORV_SRV_STATUS_REGISTERED
        || !readString(threeGpp, "OperatorCode", &code) || code.isEmpty() || code.toUtf8().size() >= 8)
        return false;
    readString(threeGpp, "OperatorName", &name);
    // The network gives no name: the SIM's operator name, when this is the
    // SIM's own network.
    QString simCode;
    if (name.isEmpty() && readString(modem.sim, "OperatorIdentifier", &simCode) && simCode == code)
        readString(modem.sim, "OperatorName", &name);
    // Ignoring the result is intended: without the property the value stays 0, which
    // accessTechOf() turns into "unknown".
    readUint(modem.modem(), "AccessTechnologies", &technologies);
    memset(plmn, 0, sizeof *plmn);
    copyText(plmn->szNumeric, sizeof plmn->szNumeric, code);
    copyText(plmn->szShortName, sizeof plmn->szShortName, name);
    copyText(plmn->szLongName, sizeof plmn->szLongName, name);
    plmn->ucAccessTech = accessTechOf(technologies);
    return true;
}

// Returns a record of fixed size, whatever the number of networks. `usable` counts the networks
// with a valid code, including those beyond KORV_PLMNLIST_MAX, so a caller can tell that the list
// was cut.
QByteArray searchPayload(const QVariantList& networks, int* usable)
{
    // Filled here and copied out: written through QByteArray::data(), the
    // record confuses GCC's overflow check in optimised 32-bit builds.
    _KORV_ST_PLMNLIST list;
    // The whole record is handed out as bytes, so unused items must be zero and not what was on
    // the stack.
    memset(&list, 0, sizeof list);
    int count = 0;
    *usable = 0;
    // ModemManager lists a scan last entry first: back in the modem's order,
    // with the entry the modem is registered on first, so that a reader that
    // keeps the first entry of each network sees it as current.
    QVariantList ordered;
    // Walking backwards and appending restores the order, while the current entry is put in front.
    // A list C, B, A with B current becomes B, A, C.
    for (auto it = networks.crbegin(); it != networks.crend(); ++it) {
        unsigned int status = MM_MODEM_3GPP_NETWORK_AVAILABILITY_UNKNOWN;
        const bool current = it->userType() == QMetaType::QVariantMap && readUint(it->toMap(), "status", &status)
                             && status == MM_MODEM_3GPP_NETWORK_AVAILABILITY_CURRENT;
        if (current)
            ordered.prepend(*it);
        else
            ordered.append(*it);
    }
    for (const QVariant& entry : qAsConst(ordered)) {
        if (entry.userType() != QMetaType::QVariantMap)
            continue;
        const QVariantMap network = entry.toMap();
        QString code;
        unsigned int status = MM_MODEM_3GPP_NETWORK_AVAILABILITY_UNKNOWN;
        unsigned int technologies = 0;
        QString longName;
        QString shortName;
        // A code that does not fit cannot be registered on: left out.
        if (!readString(network, "operator-code", &code) || code.isEmpty() || code.toUtf8().size() >= 8)
            continue;
        ++*usable;
        // Not a break: the rest of the list still has to be counted in `usable`.
        if (count == KORV_PLMNLIST_MAX)
            continue;
        readUint(network, "status", &status);
        readUint(network, "access-technology", &technologies);
        readString(network, "operator-long", &longName);
        readString(network, "operator-short", &shortName);
        // A network that gives one name only is known by it.
        if (longName.isEmpty())
            longName = shortName;
        // Tested after the long name was filled in, so each can stand in for the other; both stay
        // empty only if the network gave neither.
        if (shortName.isEmpty())
            shortName = longName;
        _KORV_ST_PLMNLIST_ITEM& item = list.astItems[count++];
        copyText(item.szNumeric, sizeof item.szNumeric, code);
        item.ucAccessTech = accessTechOf(technologies);
        switch (status) {
        case MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE:
            item.ucStatus = KORV_PLMN_STATUS_AVAILABLE;
            break;
        case MM_MODEM_3GPP_NETWORK_AVAILABILITY_CURRENT:
            item.ucStatus = KORV_PLMN_STATUS_CURRENT;
            break;
        case MM_MODEM_3GPP_NETWORK_AVAILABILITY_FORBIDDEN:
            item.ucStatus = KORV_PLMN_STATUS_FORBIDDEN;
            break;
        default:
            item.ucStatus = KORV_PLMN_STATUS_UNKNOWN;
        }
        copyText(item.szShortName, sizeof item.szShortName, shortName);
        copyText(item.szLongName, sizeof item.szLongName, longName);
    }
    list.ucCount = static_cast<unsigned char>(count);
    return QByteArray(reinterpret_cast<const char*>(&list), int(sizeof list));
}

// `size` is that of the whole target and must be at least 1, as one byte is kept for the
// terminator. The fill with zeros supplies that terminator and clears what a longer earlier text
// left behind.
void copyText(char* target, size_t size, const QString& text)
{
    memset(target, 0, size);
    const QByteArray bytes = text.toUtf8();
    // The loop below runs only when the text was cut, and steps back while the first byte left out
    // continues a character. With size 4, "abé" is four bytes in UTF-8: the length starts at 3,
    // the byte left out is the second half of "é", so it drops to 2 and "ab" is copied.
    size_t length = qMin(size_t(bytes.size()), size - 1);
    // Never cut a multi-byte character in two.
    while (length > 0 && length < size_t(bytes.size()) && (uchar(bytes[int(length)]) & 0xC0) == 0x80)
        --length;
    memcpy(target, bytes.constData(), length);
}
}
