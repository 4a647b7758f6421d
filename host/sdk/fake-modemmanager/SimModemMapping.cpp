/*
 * Translates a snapshot of card state into ModemManager enum values, and turns requested
 * capabilities, modes and bands back into card modes, order codes and masks. readCardState() takes
 * the snapshot; the other public functions work from that map or from plain values, so nothing
 * about a card is remembered between calls. Capabilities decide whether modes and access
 * technologies are read from the CDMA preferred mode or from the order codes and registration. The
 * reverse lookups for capabilities and modes run the forward translation over the card's own
 * settings until one matches, so changing a forward function also changes what requests resolve
 * to.
 */
#include "SimModemMapping.h"

#include "KorvSimControl.h"
#include "korv_sdk.h"

#include <ModemManager.h>

#include <QStringList>

namespace SimModemMapping
{
namespace
{
// Card mode values of a multi-mode card.
enum CardMode
{
    // The numbers must stay equal to those stored under "currentMode" and "modes", because the
    // stored integers are compared with these names directly.
    Global = 0,
    Gsm = 1,
    Cdma = 2,
    Wcdma = 3,
    TdScdma = 4,
    Wimax = 5,
    Lte = 6
};

// A single one of these bits is enough for has3gpp() to be true and for isCdmaOnly() to be false.
constexpr uint k3gppCapabilities =
    MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_LTE | MM_MODEM_CAPABILITY_TDS | MM_MODEM_CAPABILITY_5GNR;

// Cuts an order code into two-character technology codes, keeping their order: "030201" gives
// "03", "02", "01". A lone last character is dropped, and an empty code gives an empty list.
QStringList technologyCodes(const QString& code)
{
    QStringList codes;
    for (int i = 0; i + 1 < code.size(); i += 2)
        codes << code.mid(i, 2);
    return codes;
}

// Codes without a mode here, such as "00", "04" and "07", give MM_MODEM_MODE_NONE, which adds
// nothing to a union and is skipped by modesOfOrderCode().
uint modeOfTechnologyCode(const QString& code)
{
    if (code == QLatin1String("01"))
        return MM_MODEM_MODE_2G;
    if (code == QLatin1String("02"))
        return MM_MODEM_MODE_3G;
    if (code == QLatin1String("03"))
        return MM_MODEM_MODE_4G;
    return MM_MODEM_MODE_NONE;
}

QStringList supportedOrders(const QVariantMap& card)
{
    return card.value(QStringLiteral("supportedOrders")).toStringList();
}

// Union of the technologies the card's order codes name.
uint cardTechnologies(const QVariantMap& card)
{
    uint all = MM_MODEM_MODE_NONE;
    for (const QString& order : supportedOrders(card))
        for (const QString& code : technologyCodes(order))
            all |= modeOfTechnologyCode(code);
    // A card whose orders name no known technology, for instance one that lists just "00", counts
    // as 2G and 3G, so "all technologies" is never an empty set.
    return all ? all : uint(MM_MODEM_MODE_2G | MM_MODEM_MODE_3G);
}

// Any value other than the two single-technology ones is presented as hybrid. No mode is ever
// preferred, not even for hybrid.
MmModes cdmaModesOf(int prefMode)
{
    switch (prefMode) {
    case KORV_CDMAPREFMODE_CDMA_ONLY:
        return {MM_MODEM_MODE_2G, MM_MODEM_MODE_NONE};
    case KORV_CDMAPREFMODE_EVDO_ONLY:
        return {MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE};
    default:
        return {MM_MODEM_MODE_2G | MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE};
    }
}

// One band list entry that has a service band. `lte` tells which of the two stored masks, "band"
// or "lteBand", the bits in `mask` belong to; the two must not be mixed.
struct BandEntry
{
    uint band;
    unsigned long long mask;
    bool lte;
};

// The service's band for a band list entry's name (0: none).
uint bandOfName(const QString& name)
{
    // Names must match exactly, including case; an entry with another spelling is left out of the
    // band lists.
    static const QMap<QString, uint> named = {
        {QStringLiteral("GSM 850"), MM_MODEM_BAND_G850},       {QStringLiteral("GSM 900"), MM_MODEM_BAND_EGSM},
        {QStringLiteral("GSM 1800"), MM_MODEM_BAND_DCS},       {QStringLiteral("GSM 1900"), MM_MODEM_BAND_PCS},
        {QStringLiteral("WCDMA 2100"), MM_MODEM_BAND_UTRAN_1}, {QStringLiteral("WCDMA 1900"), MM_MODEM_BAND_UTRAN_2},
        {QStringLiteral("WCDMA 1700"), MM_MODEM_BAND_UTRAN_4}, {QStringLiteral("WCDMA 850"), MM_MODEM_BAND_UTRAN_5},
        {QStringLiteral("WCDMA 900"), MM_MODEM_BAND_UTRAN_8},  {QStringLiteral("CDMA BC0"), MM_MODEM_BAND_CDMA_BC0},
        {QStringLiteral("CDMA BC1"), MM_MODEM_BAND_CDMA_BC1},
    };
    if (named.contains(name))
        return named.value(name);
    if (name.startsWith(QLatin1String("LTE Band "))) {
        bool ok = false;
        // The prefix is 9 characters long, so "LTE Band 7" leaves "7" and becomes
        // MM_MODEM_BAND_EUTRAN_1 + 6. This relies on the E-UTRAN enum values being numbered in
        // step with the band numbers.
        const int number = name.mid(9).toInt(&ok);
        const int lastNumber = MM_MODEM_BAND_EUTRAN_85 - MM_MODEM_BAND_EUTRAN_1 + 1;
        if (ok && number >= 1 && number <= lastNumber)
            return MM_MODEM_BAND_EUTRAN_1 + uint(number - 1);
    }
    return 0;
}

// Reads a hexadecimal mask with or without "0x". Missing or malformed text gives 0, which the
// callers take as "no mask".
unsigned long long maskOf(const QVariant& text)
{
    QString hex = text.toString().trimmed();
    if (hex.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hex = hex.mid(2);
    return hex.toULongLong(nullptr, 16);
}

bool isAllBands(const QString& name)
{
    return name.compare(QLatin1String("All Bands"), Qt::CaseInsensitive) == 0;
}

// Lists the entries of "bands" first and those of "lteBands" after them, which is also the order
// supportedBands() and currentBands() report. Entries without a service band are dropped; "All
// Bands" is one of them and is looked up separately by allBandsMask().
QList<BandEntry> bandEntries(const QVariantMap& card)
{
    QList<BandEntry> entries;
    for (const bool lte : {false, true}) {
        for (const QVariant& item : card.value(lte ? QStringLiteral("lteBands") : QStringLiteral("bands")).toList()) {
            const QVariantMap entry = item.toMap();
            const uint band = bandOfName(entry.value(QStringLiteral("name")).toString());
            if (band)
                entries << BandEntry{band, maskOf(entry.value(QStringLiteral("band"))), lte};
        }
    }
    return entries;
}

// The mask of the first "All Bands" entry in the chosen list, or 0 when there is none; callers
// must test for 0 before comparing with it.
unsigned long long allBandsMask(const QVariantMap& card, bool lte)
{
    for (const QVariant& item : card.value(lte ? QStringLiteral("lteBands") : QStringLiteral("bands")).toList()) {
        const QVariantMap entry = item.toMap();
        if (isAllBands(entry.value(QStringLiteral("name")).toString()))
            return maskOf(entry.value(QStringLiteral("band")));
    }
    return 0;
}
}

QVariantMap readCardState()
{
    // The mapping functions see no key that is not listed here. A missing key raises no error: it
    // reads as 0, false or empty, so a function that starts using a new key needs it added to this
    // list.
    static const char* const keys[] = {
        "present",         "deviceName",   "customizeName", "productType",     "devStatus",
        "simStatus",       "pinReady",     "cardLock",      "rfSwitch",        "connections",
        "multiMode",       "modes",        "currentMode",   "bands",           "lteBands",
        "supportedOrders", "acqOrderCode", "band",          "lteBand",         "cdmaPrefMode",
        "networks",        "pnn",          "homeNetwork",   "registeredCode",  "registeredAct",
        "regMode",         "srvStatus",    "searchDelayMs", "registerDelayMs", "initDelayMs"};
    QVariantMap card;
    for (const char* key : keys)
        card.insert(QLatin1String(key), SimCard::get(QLatin1String(key)));
    return card;
}

uint capabilitiesOfCardMode(int cardMode)
{
    switch (cardMode) {
    case Global:
        return MM_MODEM_CAPABILITY_CDMA_EVDO | MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_LTE;
    // GSM and WCDMA share one capability set, so the way back from capabilities to a card mode is
    // ambiguous; cardModeForCapabilities() settles it.
    case Gsm:
    case Wcdma:
        return MM_MODEM_CAPABILITY_GSM_UMTS;
    case Cdma:
        return MM_MODEM_CAPABILITY_CDMA_EVDO;
    case TdScdma:
        return MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_TDS;
    case Lte:
        return MM_MODEM_CAPABILITY_LTE;
    default: // WiMAX and unknown modes have no capability of the service
        return MM_MODEM_CAPABILITY_NONE;
    }
}

uint currentCapabilities(const QVariantMap& card)
{
    // For a multi-mode card the current mode decides and "productType" is ignored.
    if (card.value(QStringLiteral("multiMode")).toBool())
        return capabilitiesOfCardMode(card.value(QStringLiteral("currentMode")).toInt());
    switch (card.value(QStringLiteral("productType")).toInt()) {
    case PRODUCT_TYPE_CDMA:
        return MM_MODEM_CAPABILITY_CDMA_EVDO;
    case PRODUCT_TYPE_TDSCDMA:
        return MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_TDS;
    case PRODUCT_TYPE_WCDMA:
        // LTE is added when a supported order names "03". The 2G and 3G fallback of
        // cardTechnologies() cannot add it.
        return MM_MODEM_CAPABILITY_GSM_UMTS
               | ((cardTechnologies(card) & MM_MODEM_MODE_4G) ? uint(MM_MODEM_CAPABILITY_LTE) : 0u);
    default:
        return MM_MODEM_CAPABILITY_NONE;
    }
}

MmUintList supportedCapabilities(const QVariantMap& card)
{
    MmUintList list;
    if (card.value(QStringLiteral("multiMode")).toBool()) {
        for (const QVariant& mode : card.value(QStringLiteral("modes")).toList()) {
            const uint capabilities = capabilitiesOfCardMode(mode.toInt());
            // Modes without capabilities are skipped, and modes with equal ones, such as GSM and
            // WCDMA, yield a single entry.
            if (capabilities && !list.contains(capabilities))
                list << capabilities;
        }
    }
    // The current capabilities are added even when "modes" does not offer them or they are NONE,
    // so the list is never empty and contains what currentCapabilities() reports.
    const uint current = currentCapabilities(card);
    if (!list.contains(current))
        list << current;
    return list;
}

// A global-mode card has CDMA as well as 3GPP bits, so it is not CDMA-only and its modes come from
// order codes.
bool isCdmaOnly(uint capabilities)
{
    return (capabilities & MM_MODEM_CAPABILITY_CDMA_EVDO) && !(capabilities & k3gppCapabilities);
}

bool has3gpp(uint capabilities)
{
    return capabilities & k3gppCapabilities;
}

int cardModeForCapabilities(const QVariantMap& card, uint capabilities)
{
    if (!card.value(QStringLiteral("multiMode")).toBool())
        return -1;
    // The current mode is tried before the offered ones because several modes can share
    // capabilities. With modes 1 and 3 offered and 3 current, a request for GSM_UMTS keeps 3; the
    // loop alone would switch the card to 1. The match is exact: a subset of a mode's capabilities
    // does not select it.
    const int current = card.value(QStringLiteral("currentMode")).toInt();
    if (capabilitiesOfCardMode(current) == capabilities)
        return current;
    for (const QVariant& mode : card.value(QStringLiteral("modes")).toList())
        if (capabilitiesOfCardMode(mode.toInt()) == capabilities)
            return mode.toInt();
    return -1;
}

QString orderCodeForCardMode(const QVariantMap& card, int cardMode)
{
    for (const QString& order : supportedOrders(card)) {
        const QStringList codes = technologyCodes(order);
        // std::all_of is true for an empty range, so without the isEmpty() test an empty order
        // would count as CDMA.
        const bool cdma = !codes.isEmpty() && std::all_of(codes.begin(), codes.end(), [](const QString& c) {
            return c == QLatin1String("04") || c == QLatin1String("07");
        });
        // The tests run from "03" down to "01", so a mixed order stands for its newest technology:
        // "030201" is LTE and "0201" is WCDMA. No order maps to TD-SCDMA or WiMAX, so those modes
        // get an empty result.
        int mode = -1;
        if (cdma)
            mode = Cdma;
        else if (order == QLatin1String("00"))
            mode = Global;
        else if (codes.contains(QLatin1String("03")))
            mode = Lte;
        else if (codes.contains(QLatin1String("02")))
            mode = Wcdma;
        else if (codes.contains(QLatin1String("01")))
            mode = Gsm;
        if (mode == cardMode)
            return order;
    }
    return {};
}

// "0302" allows 3G and 4G and prefers 4G, while "02" allows 3G with nothing preferred. "00" names
// no technology and allows `allTechnologies`.
MmModes modesOfOrderCode(const QString& code, uint allTechnologies)
{
    MmModes modes;
    uint first = MM_MODEM_MODE_NONE;
    int named = 0;
    for (const QString& technology : technologyCodes(code)) {
        const uint mode = modeOfTechnologyCode(technology);
        // Unknown codes and repeats are not counted, so "0202" still names one technology and gets
        // no preferred mode.
        if (!mode || (modes.allowed & mode))
            continue;
        if (!first)
            first = mode;
        modes.allowed |= mode;
        ++named;
    }
    if (!named)
        return {allTechnologies, MM_MODEM_MODE_NONE};
    modes.preferred = named > 1 ? first : uint(MM_MODEM_MODE_NONE);
    return modes;
}

MmModesList supportedModes(const QVariantMap& card)
{
    MmModesList list;
    if (isCdmaOnly(currentCapabilities(card))) {
        for (int prefMode : {KORV_CDMAPREFMODE_CDMA_ONLY, KORV_CDMAPREFMODE_EVDO_ONLY, KORV_CDMAPREFMODE_HYBRID})
            list << cdmaModesOf(prefMode);
        return list;
    }
    const uint all = cardTechnologies(card);
    for (const QString& order : supportedOrders(card)) {
        const MmModes modes = modesOfOrderCode(order, all);
        // Different orders can present as the same modes; such a combination is listed once.
        if (!list.contains(modes))
            list << modes;
    }
    return list;
}

MmModes currentModes(const QVariantMap& card)
{
    if (isCdmaOnly(currentCapabilities(card)))
        return cdmaModesOf(card.value(QStringLiteral("cdmaPrefMode")).toInt());
    // An empty or unknown order code ends up as all of the card's technologies with none
    // preferred.
    return modesOfOrderCode(card.value(QStringLiteral("acqOrderCode")).toString(), cardTechnologies(card));
}

QString orderCodeForModes(const QVariantMap& card, MmModes modes)
{
    // Must be the same technology set that supportedModes() uses; then each combination listed
    // there for a card that is not CDMA-only finds an order here.
    const uint all = cardTechnologies(card);
    if (modes.allowed == uint(MM_MODEM_MODE_ANY))
        modes.allowed = all;
    for (const QString& order : supportedOrders(card))
        if (modesOfOrderCode(order, all) == modes)
            return order;
    return {};
}

int cdmaPrefModeForModes(MmModes modes)
{
    // "Any" becomes what hybrid allows, so with no preferred mode it resolves to hybrid.
    if (modes.allowed == uint(MM_MODEM_MODE_ANY))
        modes.allowed = MM_MODEM_MODE_2G | MM_MODEM_MODE_3G;
    for (int prefMode : {KORV_CDMAPREFMODE_CDMA_ONLY, KORV_CDMAPREFMODE_EVDO_ONLY, KORV_CDMAPREFMODE_HYBRID})
        if (cdmaModesOf(prefMode) == modes)
            return prefMode;
    return 0;
}

// Counts entries with a service band, so a list holding just "All Bands" counts as having no
// bands.
bool hasBands(const QVariantMap& card)
{
    return !bandEntries(card).isEmpty();
}

// A modem whose bands the service could not load reports one "unknown"
// band, as supported and as current.
MmUintList supportedBands(const QVariantMap& card)
{
    MmUintList list;
    for (const BandEntry& entry : bandEntries(card))
        if (!list.contains(entry.band))
            list << entry.band;
    return list.isEmpty() ? MmUintList{MM_MODEM_BAND_UNKNOWN} : list;
}

MmUintList currentBands(const QVariantMap& card)
{
    const unsigned long long band = maskOf(card.value(QStringLiteral("band")));
    const unsigned long long lteBand = maskOf(card.value(QStringLiteral("lteBand")));
    const unsigned long long allBands = allBandsMask(card, false);
    const unsigned long long allLteBands = allBandsMask(card, true);
    MmUintList list;
    for (const BandEntry& entry : bandEntries(card)) {
        const unsigned long long current = entry.lte ? lteBand : band;
        const unsigned long long all = entry.lte ? allLteBands : allBands;
        // Both zero checks matter. Without `all`, a card lacking an "All Bands" entry would show
        // every band as selected when its stored mask is 0; without `entry.mask`, an entry with
        // mask 0 would match any stored mask. An entry needs all its bits set: mask 0x3 is not
        // selected by a stored 0x1.
        const bool selected = (all && current == all) || (entry.mask && (current & entry.mask) == entry.mask);
        if (selected && !list.contains(entry.band))
            list << entry.band;
    }
    // An empty list means the bands are known but the stored masks select none; "unknown" is kept
    // for a card without usable entries.
    return hasBands(card) ? list : MmUintList{MM_MODEM_BAND_UNKNOWN};
}

// The outputs are meaningful just when this returns true; after an unsupported band they may hold
// the masks of the bands handled before it.
bool bandMasks(const QVariantMap& card, const MmUintList& bands, unsigned long long& band, unsigned long long& lteBand)
{
    band = 0;
    lteBand = 0;
    // "Any" counts when it is the sole element; mixed with other bands it is looked up like a band
    // and refused. It succeeds even on a card without bands, with both masks set to keepBand, so
    // hasBands() is needed to tell that case apart.
    if (bands == MmUintList{MM_MODEM_BAND_ANY}) {
        band = allBandsMask(card, false) ? allBandsMask(card, false) : keepBand;
        lteBand = allBandsMask(card, true) ? allBandsMask(card, true) : keepBand;
        return true;
    }
    const QList<BandEntry> entries = bandEntries(card);
    for (uint requested : bands) {
        bool found = false;
        // The loop goes on after a match because several entries may carry the same service band;
        // their masks are combined.
        for (const BandEntry& entry : entries) {
            if (entry.band != requested)
                continue;
            (entry.lte ? lteBand : band) |= entry.mask;
            found = true;
        }
        if (!found)
            return false;
    }
    // A request for GSM 850 alone sets `band` to that entry's mask and `lteBand` to keepBand,
    // leaving the LTE selection as it is.
    if (!band)
        band = keepBand;
    if (!lteBand)
        lteBand = keepBand;
    // An empty request is refused, although both masks are keepBand by then.
    return !bands.isEmpty();
}

uint accessTechnologiesOf(int cardAct)
{
    switch (cardAct) {
    case KORV_ACT_GSM:
        return MM_MODEM_ACCESS_TECHNOLOGY_GSM;
    case KORV_ACT_UTRAN:
        return MM_MODEM_ACCESS_TECHNOLOGY_UMTS;
    case KORV_ACT_EUTRAN:
        return MM_MODEM_ACCESS_TECHNOLOGY_LTE;
    default:
        return MM_MODEM_ACCESS_TECHNOLOGY_UNKNOWN;
    }
}

// A registered status without a network code does not count. Access technology, registration
// state, operator name and modem state all rely on this one test, so they agree on whether the
// card is registered.
bool isRegistered(const QVariantMap& card)
{
    return card.value(QStringLiteral("srvStatus")).toInt() == KORV_SRV_STATUS_REGISTERED
           && !card.value(QStringLiteral("registeredCode")).toString().isEmpty();
}

uint accessTechnologies(const QVariantMap& card)
{
    if (!isRegistered(card))
        return MM_MODEM_ACCESS_TECHNOLOGY_UNKNOWN;
    // On a CDMA-only card the preferred mode decides the technology and "registeredAct" is not
    // read.
    if (isCdmaOnly(currentCapabilities(card))) {
        switch (card.value(QStringLiteral("cdmaPrefMode")).toInt()) {
        case KORV_CDMAPREFMODE_CDMA_ONLY:
            return MM_MODEM_ACCESS_TECHNOLOGY_1XRTT;
        case KORV_CDMAPREFMODE_EVDO_ONLY:
            return MM_MODEM_ACCESS_TECHNOLOGY_EVDOA;
        default:
            return MM_MODEM_ACCESS_TECHNOLOGY_1XRTT | MM_MODEM_ACCESS_TECHNOLOGY_EVDOA;
        }
    }
    return accessTechnologiesOf(card.value(QStringLiteral("registeredAct")).toInt());
}

uint registrationState(const QVariantMap& card, bool searching)
{
    // Home means that the registered code equals "homeNetwork" exactly; any other code is roaming.
    // `searching` has no effect once the card is registered.
    if (isRegistered(card))
        return card.value(QStringLiteral("registeredCode")) == card.value(QStringLiteral("homeNetwork"))
                   ? MM_MODEM_3GPP_REGISTRATION_STATE_HOME
                   : MM_MODEM_3GPP_REGISTRATION_STATE_ROAMING;
    return searching ? MM_MODEM_3GPP_REGISTRATION_STATE_SEARCHING : MM_MODEM_3GPP_REGISTRATION_STATE_IDLE;
}

QString registeredOperatorName(const QVariantMap& card)
{
    if (!isRegistered(card))
        return {};
    const QString code = card.value(QStringLiteral("registeredCode")).toString();
    for (const QVariant& item : card.value(QStringLiteral("networks")).toList()) {
        const QVariantMap network = item.toMap();
        if (network.value(QStringLiteral("code")).toString() == code)
            return network.value(QStringLiteral("long")).toString();
    }
    // A registered code that is missing from "networks" gives an empty name.
    return {};
}

// Either sign is enough: a locked card, or a PIN that is not ready. A snapshot without "pinReady"
// therefore reads as locked.
uint unlockRequired(const QVariantMap& card)
{
    if (card.value(QStringLiteral("cardLock")).toInt() == KORV_CARD_LOCKED
        || !card.value(QStringLiteral("pinReady")).toBool())
        return MM_MODEM_LOCK_SIM_PIN;
    return MM_MODEM_LOCK_NONE;
}

uint powerState(const QVariantMap& card)
{
    const QVariantList rf = card.value(QStringLiteral("rfSwitch")).toList();
    // Both the software and the hardware switch must be 1, so (1, 0) is low power. A missing list
    // or one of another length is low power too.
    const bool on = rf.size() == 2 && rf.at(0).toInt() == 1 && rf.at(1).toInt() == 1;
    return on ? MM_MODEM_POWER_STATE_ON : MM_MODEM_POWER_STATE_LOW;
}

// The order of the checks sets the priority: a card without a SIM is failed whatever else it
// reports, and a registered card with its radio off is disabled, not registered. The result is a
// signed int because MM_MODEM_STATE_FAILED is -1.
int modemState(const QVariantMap& card, bool searching)
{
    if (card.value(QStringLiteral("simStatus")).toInt() == KORV_SIM_STATUS_NONE)
        return MM_MODEM_STATE_FAILED;
    if (card.value(QStringLiteral("devStatus")).toInt() != KORV_DEV_STATUS_READY)
        return MM_MODEM_STATE_INITIALIZING;
    if (unlockRequired(card) != MM_MODEM_LOCK_NONE)
        return MM_MODEM_STATE_LOCKED;
    if (powerState(card) != MM_MODEM_POWER_STATE_ON)
        return MM_MODEM_STATE_DISABLED;
    if (isRegistered(card))
        return card.value(QStringLiteral("connections")).toInt() > 0 ? MM_MODEM_STATE_CONNECTED
                                                                     : MM_MODEM_STATE_REGISTERED;
    // Reached with the card ready, unlocked, radio on and not registered, so `searching` cannot
    // hide any of the earlier states.
    return searching ? MM_MODEM_STATE_SEARCHING : MM_MODEM_STATE_ENABLED;
}

uint networkAvailability(int cardStatus)
{
    switch (cardStatus) {
    case KORV_PLMN_STATUS_AVAILABLE:
        return MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE;
    case KORV_PLMN_STATUS_CURRENT:
        return MM_MODEM_3GPP_NETWORK_AVAILABILITY_CURRENT;
    case KORV_PLMN_STATUS_FORBIDDEN:
        return MM_MODEM_3GPP_NETWORK_AVAILABILITY_FORBIDDEN;
    default:
        return MM_MODEM_3GPP_NETWORK_AVAILABILITY_UNKNOWN;
    }
}
}
