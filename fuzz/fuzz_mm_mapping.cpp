// libFuzzer target: the ModemManager backend's mapping on any modem. An
// input describes, in turn,
//
//   four property maps   the modem's Modem, Modem3gpp and ModemCdma
//                        interfaces and its SIM; a map is a count byte and
//                        as many key/value pairs
//   a byte               bit i set: map i is an interface the modem exports
//                        (the SIM's map is always there)
//   a count byte         that many bearers, a byte each (bit 0: connected)
//   a value              the networks of a scan
//   a text, two words    a write: an order code, a band and an LTE band mask
//   a byte               a CDMA preferred mode to write (its low 4 bits)
//
// A key is a byte: below 0x80 a name the mapping reads (kNames), else a
// text follows. A value is a tag byte and its content, in the form the bus
// layer hands the mapping each D-Bus type: 0 none (a missing property),
// 1 b, 2 y, 3 n, 4 q, 5 i, 6 u, 7 x, 8 t (one to eight bytes, little
// endian), 9 d, 10 s, o and g (a text: a 16-bit length and UTF-8 that need
// not be valid), 11 as, 12 ay, 13 an array or structure (16-bit count,
// values), 14 a dictionary (count byte, key/value pairs), 15 h. Missing
// bytes read as zero.
//
// Every reading of the library's records is taken from the modem, every
// write the library asks for is mapped onto ModemManager's arguments, and
// what each gives is checked: records hold NUL-terminated UTF-8 cut at a
// character's end, a search record never lists more than it has room for,
// chosen modes and bands are the modem's own, an order the modem offers can
// be asked for, E-UTRAN band n has mask bit n - 1 both ways (as the
// configuration's LTE band tables number them), and writing back the bands
// read keeps them. A fault aborts.
#include "FuzzSupport.h"
#include "MmMapping.h"

#include <ModemManager.h>

#include <QDBusUnixFileDescriptor>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace MmInternal;

namespace
{
// The names the mapping reads, in the modem's interfaces, its SIM and a
// scan's networks, and a few it does not.
const char* const kNames[] = {"State",
                              "StateFailedReason",
                              "Sim",
                              "UnlockRequired",
                              "PowerState",
                              "CurrentCapabilities",
                              "SupportedCapabilities",
                              "Model",
                              "CarrierConfiguration",
                              "OperatorIdentifier",
                              "OperatorName",
                              "SupportedModes",
                              "CurrentModes",
                              "SupportedBands",
                              "CurrentBands",
                              "AccessTechnologies",
                              "RegistrationState",
                              "OperatorCode",
                              "Cdma1xRegistrationState",
                              "EvdoRegistrationState",
                              "operator-code",
                              "operator-long",
                              "operator-short",
                              "status",
                              "access-technology",
                              "EquipmentIdentifier",
                              "Bearers",
                              "Connected"};
const int kMaxDepth = 6;

class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    quint64 word(int bytes)
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64(byte()) << (8 * i);
        return value;
    }

    QByteArray bytes()
    {
        const size_t length = qMin<size_t>(size_t(word(2)), m_size - qMin(m_at, m_size));
        const QByteArray read(reinterpret_cast<const char*>(m_data + m_at), int(length));
        m_at += length;
        return read;
    }

    QString text() { return QString::fromUtf8(bytes()); }

    QString key()
    {
        const uint8_t choice = byte();
        return choice < 0x80 ? QLatin1String(kNames[choice % std::size(kNames)]) : text();
    }

    QVariant value(int depth)
    {
        switch (byte() % 16) {
        case 1:
            return bool(byte() & 1);
        case 2:
            return QVariant::fromValue(uchar(byte()));
        case 3:
            return QVariant::fromValue(short(word(2)));
        case 4:
            return QVariant::fromValue(ushort(word(2)));
        case 5:
            return int(word(4));
        case 6:
            return uint(word(4));
        case 7:
            return qlonglong(word(8));
        case 8:
            return qulonglong(word(8));
        case 9: {
            const quint64 bits = word(8);
            double real = 0;
            memcpy(&real, &bits, sizeof real);
            return real;
        }
        case 10:
            return text();
        case 11: {
            QStringList list;
            for (int count = int(word(2)); count > 0 && !atEnd(); --count)
                list << text();
            return list;
        }
        case 12:
            return bytes();
        case 13:
            return depth < kMaxDepth ? QVariant(list(depth + 1)) : QVariant();
        case 14:
            return depth < kMaxDepth ? QVariant(map(depth + 1)) : QVariant();
        case 15:
            return QVariant::fromValue(QDBusUnixFileDescriptor());
        default:
            return QVariant();
        }
    }

    QVariantList list(int depth)
    {
        QVariantList list;
        for (int count = int(word(2)); count > 0 && !atEnd(); --count)
            list << value(depth);
        return list;
    }

    QVariantMap map(int depth)
    {
        QVariantMap map;
        for (int count = byte(); count > 0 && !atEnd(); --count) {
            const QString name = key();
            map.insert(name, value(depth));
        }
        return map;
    }

private:
    bool atEnd() const { return m_at >= m_size; }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void check(bool held, const char* what)
{
    if (held)
        return;
    fprintf(stderr, "fuzz_mm_mapping: %s\n", what);
    abort();
}

// A text field of a record: NUL-terminated UTF-8, no character cut in two.
void checkText(const char* field, size_t size, const char* what)
{
    const size_t length = strnlen(field, size);
    check(length < size, what);
    const QByteArray bytes(field, int(length));
    check(QString::fromUtf8(bytes).toUtf8() == bytes, what);
}

ModemProperties modemOf(Input& input)
{
    ModemProperties modem;
    modem.path = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
    const char* const interfaces[] = {kModemInterface, kModem3gppInterface, kModemCdmaInterface};
    QVariantMap maps[3];
    for (QVariantMap& properties : maps)
        properties = input.map(0);
    modem.sim = input.map(0);
    const uint8_t exported = input.byte();
    for (int i = 0; i < 3; ++i)
        if (exported & (1 << i))
            modem.interfaces.insert(QLatin1String(interfaces[i]), maps[i]);
    for (int count = input.byte() % 8; count > 0; --count)
        modem.bearersConnected.insert(QStringLiteral("/bearer/%1").arg(count), input.byte() & 1);
    return modem;
}

// What the library's read functions take from the modem.
void readState(const ModemProperties& modem)
{
    int status = 0;
    unsigned char lock = 0;
    _KORV_ST_RFSWITCH rf{};
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    QString name;
    devStatusOf(modem, &status);
    simStatusOf(modem, &status);
    cardLockOf(modem, &lock);
    if (rfSwitchOf(modem, &rf))
        check(rf.swState <= 1 && rf.hwState == 1, "radio state out of range");
    productTypeOf(modem, &type);
    char deviceName[25];
    if (deviceNameOf(modem, &name)) {
        copyText(deviceName, sizeof deviceName, name);
        checkText(deviceName, sizeof deviceName, "device name");
    }
    char customizeName[129];
    copyText(customizeName, sizeof customizeName, customizeNameOf(modem));
    checkText(customizeName, sizeof customizeName, "customisation name");
    check(connectionCountOf(modem) <= modem.bearersConnected.size(), "more connections than bearers");
    srvStatusOf(modem, &status);
    _KORV_ST_PLMNTYPE plmn{};
    if (currentPlmnOf(modem, &plmn)) {
        checkText(plmn.szNumeric, sizeof plmn.szNumeric, "network code");
        check(plmn.szNumeric[0] != 0, "registered on a network without a code");
        checkText(plmn.szShortName, sizeof plmn.szShortName, "network short name");
        checkText(plmn.szLongName, sizeof plmn.szLongName, "network long name");
    }
    _KORV_EN_CDMAPREFMODE cdma = KORV_CDMAPREFMODE_NONE;
    if (cdmaPrefModeOf(modem, &cdma)) {
        ModeSet modes;
        check(cdmaModeSetFor(cdma, &modes), "a CDMA mode read cannot be written");
    }
}

void readModes(const ModemProperties& modem)
{
    bool multiMode = false;
    QList<int> modes;
    int current = 8;
    if (multiModeOf(modem, &multiMode, &modes, &current)) {
        check(multiMode || modes.isEmpty(), "modes offered on a single-mode modem");
        for (int mode : modes)
            check(mode >= 0 && mode <= 6 && mode != 5, "unknown mode offered");
    }
    QString code;
    if (currentOrderCodeOf(modem, &code)) {
        _KORV_ST_NETCONFIGURATIONEX config{};
        copyText(config.acqOrderCode, sizeof config.acqOrderCode, code);
        checkText(config.acqOrderCode, sizeof config.acqOrderCode, "order code");
    }
    for (const QString& offered : offeredOrderCodes(modem)) {
        OrderRequest request;
        check(parseOrderCode(offered, &request), "an order the modem offers cannot be asked for");
    }
}

// A band list and its masks: ascending, one bit each, never the keep value
// nor a bit another band has, and never adding up to the list's All Bands.
void checkBandList(const QList<unsigned int>& bands, const QList<unsigned long long>& masks, unsigned long long all)
{
    check(bands.size() == masks.size(), "a band without a mask");
    unsigned long long taken = 0;
    for (int i = 0; i < bands.size(); ++i) {
        check(i == 0 || bands[i - 1] < bands[i], "band list not ascending");
        check(masks[i] != 0 && (masks[i] & (masks[i] - 1)) == 0, "a band's mask is not one bit");
        check((masks[i] & kBandUnchanged) == 0, "a band's bit is the keep-the-bands value");
        check((masks[i] & taken) == 0, "two bands with one bit");
        taken |= masks[i];
        _KORV_ST_BANDITEM item{};
        copyText(item.name, sizeof item.name, bandName(bands[i]));
        checkText(item.name, sizeof item.name, "band name");
    }
    check(bands.isEmpty() || taken != all, "the bands add up to All Bands");
}

// E-UTRAN band n, n of 1 to 64 but 31 (whose bit is the keep value), is
// in the LTE band list under bit n - 1; no other band is.
unsigned long long expectedLteMask(unsigned int band)
{
    if (!isLteBand(band) || band < MM_MODEM_BAND_EUTRAN_1)
        return 0;
    const unsigned int number = band - MM_MODEM_BAND_EUTRAN_1 + 1;
    return number > 64 || number == 31 ? 0 : 1ULL << (number - 1);
}

void checkLteLayout(const QList<unsigned int>& supported, const BandTable& table)
{
    for (int i = 0; i < table.lteBands.size(); ++i)
        check(table.lteBandMasks[i] == expectedLteMask(table.lteBands[i]), "an LTE band not on bit n - 1");
    for (unsigned int band : supported)
        check(!expectedLteMask(band) || table.lteBands.contains(band), "an LTE band the modem has not listed");
}

// A written LTE mask of single bands takes band n for bit n - 1, and only
// those (unless every band of the modem is written, as "any").
void checkLteWrite(const BandTable& table, quint64 lteBand, const QList<unsigned int>& written)
{
    if (lteBand == 0 || lteBand == kBandUnchanged || lteBand == kAllLteBands || written.isEmpty()
        || written.contains(MM_MODEM_BAND_ANY))
        return;
    unsigned long long taken = 0;
    for (unsigned int chosen : written)
        if (table.lteBands.contains(chosen))
            taken |= expectedLteMask(chosen);
    check(taken == lteBand, "the LTE bands written are not the mask's bits");
}

void readAndWriteBands(const ModemProperties& modem, quint64 band, quint64 lteBand)
{
    QList<unsigned int> supported;
    QList<unsigned int> current;
    if (!readUintList(modem.modem(), "SupportedBands", &supported)
        || !readUintList(modem.modem(), "CurrentBands", &current))
        return;
    const BandTable table = bandTableOf(supported);
    checkBandList(table.bands, table.bandMasks, kAllBands);
    checkBandList(table.lteBands, table.lteBandMasks, kAllLteBands);
    checkLteLayout(supported, table);
    unsigned long long readBand = 0;
    unsigned long long readLteBand = 0;
    bandMasksOf(table, current, &readBand, &readLteBand);

    const QList<unsigned int> known = table.bands + table.lteBands;
    QList<unsigned int> written;
    // No band to write means the write leaves the bands as they are.
    if (bandsForMasks(table, current, band, lteBand, &written)) {
        for (unsigned int chosen : written)
            check(chosen == MM_MODEM_BAND_ANY || known.contains(chosen), "a band written the modem does not have");
        checkLteWrite(table, lteBand, written);
    }
    // Writing back what was read keeps the modem's bands.
    bool currentKnown = !current.isEmpty();
    for (unsigned int entry : current)
        currentKnown = currentKnown && (entry == MM_MODEM_BAND_ANY || known.contains(entry));
    if (currentKnown && !known.isEmpty()) {
        check(bandsForMasks(table, current, readBand, readLteBand, &written), "the bands read cannot be written");
        check(written.isEmpty() || sameBands(table, written, current), "writing the bands read changes them");
    }
}

void writeOrder(const ModemProperties& modem, const QString& code)
{
    OrderRequest request;
    if (!parseOrderCode(code, &request))
        return;
    QList<unsigned int> capabilities;
    QList<ModeSet> supported;
    unsigned int chosenCapabilities = 0;
    readUintList(modem.modem(), "SupportedCapabilities", &capabilities);
    if (capabilitiesFor(request.family, capabilities, request.modes.allowed & MM_MODEM_MODE_4G, &chosenCapabilities))
        check(capabilities.contains(chosenCapabilities) && familyMatches(request.family, chosenCapabilities),
              "capabilities chosen the modem does not offer");
    ModeSet chosen;
    if (readModeSets(modem.modem(), "SupportedModes", &supported) && nearestModeSet(supported, request.modes, &chosen))
        check(supported.contains(chosen), "a mode set chosen the modem does not offer");
}

void scan(const QVariant& networks)
{
    int usable = 0;
    const QByteArray payload = searchPayload(networks.toList(), &usable);
    check(payload.size() == int(sizeof(_KORV_ST_PLMNLIST)), "search record of another size");
    _KORV_ST_PLMNLIST list;
    memcpy(&list, payload.constData(), sizeof list);
    check(list.ucCount <= KORV_PLMNLIST_MAX && list.ucCount <= usable, "search record overfull");
    for (int i = 0; i < list.ucCount; ++i) {
        const _KORV_ST_PLMNLIST_ITEM& item = list.astItems[i];
        checkText(item.szNumeric, sizeof item.szNumeric, "searched network's code");
        check(item.szNumeric[0] != 0, "a searched network without a code");
        checkText(item.szShortName, sizeof item.szShortName, "searched network's short name");
        checkText(item.szLongName, sizeof item.szLongName, "searched network's long name");
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    const ModemProperties modem = modemOf(input);
    const QVariant networks = input.value(0);
    const QString code = input.text();
    const quint64 band = input.word(8);
    const quint64 lteBand = input.word(8);
    // Every value the enumeration can hold, named or not.
    const auto cdmaMode = _KORV_EN_CDMAPREFMODE(input.byte() % 16);

    readState(modem);
    readModes(modem);
    readAndWriteBands(modem, band, lteBand);
    writeOrder(modem, code);
    ModeSet modes;
    cdmaModeSetFor(cdmaMode, &modes);
    scan(networks);
    return 0;
}
