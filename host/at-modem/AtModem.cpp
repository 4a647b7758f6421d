/*
 * Plays the modem's side of an AT command line, from state that a JSON profile fills in. A line
 * goes through receive(), which tries the injected faults, splits chained commands and passes each
 * to handle(); a table there picks the handler, and its Reply returns to answer(). A reply with a
 * delay is parked in m_waiting until the timer fires and runs its atAnswer, so scans and
 * registrations take effect at the end of the delay. The handlers share m_registered, an index
 * into m_networks or -1, and commands change it through registerOn() so that the enabled reports
 * go out. loadProfile() has to run before the answers mean anything, and its own steps depend on
 * their order.
 */
#include "AtModem.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace
{
// The telit plugin's #BND band sets: the 2G and 3G settings are indices
// into these tables, the 4G setting is a mask of E-UTRAN band numbers
// (bit n-1 for band n).
struct BandSet
{
    // The number sent in #BND, looked up by value: the modem offers only some sets, so its list
    // can have gaps.
    int index;
    // In the units of the table: MHz for GSM, band numbers for UTRAN.
    QList<int> bands;
};

// GSM bands by frequency: 900 (E-GSM), 1800 (DCS), 1900 (PCS), 850.
const QList<BandSet> kTable2g = {
    {0, {900, 1800}}, {1, {900, 1900}},       {2, {850, 1800}},
    {3, {850, 1900}}, {4, {900, 1800, 1900}}, {5, {850, 900, 1800, 1900}},
};
// UTRAN bands by number.
const QList<BandSet> kTable3g = {
    {0, {1}}, {1, {2}},    {2, {5}},       {3, {1, 2, 5}},  {4, {2, 5}},           {5, {8}},  {6, {1, 8}},
    {7, {4}}, {8, {1, 5}}, {9, {1, 5, 8}}, {10, {2, 4, 5}}, {11, {1, 2, 4, 5, 8}}, {12, {6}},
};

// An empty part counts as a subset, and order and duplicates do not matter.
bool subsetOf(const QList<int>& part, const QList<int>& whole)
{
    for (int band : part)
        if (!whole.contains(band))
            return false;
    return true;
}

// The indices whose bands the modem has, and the one with the most bands
// (the modem's setting when every band is on).
QList<int> indicesWithin(const QList<BandSet>& table, const QList<int>& bands, int* widest)
{
    QList<int> indices;
    // Starts at zero, so the first set that fits is taken; *widest keeps the caller's value when
    // none fits.
    int most = 0;
    for (const BandSet& set : table) {
        if (!subsetOf(set.bands, bands))
            continue;
        indices.append(set.index);
        // Strictly greater, so the earlier set wins among equals. With GSM 900, 1800 and 1900 the
        // sets 0, 1 and 4 fit; 0 is taken first, 1 is no larger, and 4 with its three bands ends
        // up as the widest.
        if (set.bands.size() > most) {
            most = set.bands.size();
            *widest = set.index;
        }
    }
    return indices;
}

// Values 0, 1 and 4 become "(0,1,4)", the form of a test command's answer; an empty list gives
// "()".
QString rangeList(const QList<int>& values)
{
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// +WS46 values: the technologies each allows.
QList<int> ws46Acts(int value)
{
    switch (value) {
    case 12:
        return {AtModem::ActGsm};
    case 22:
        return {AtModem::ActUtran};
    case 25:
        return {AtModem::ActGsm, AtModem::ActUtran, AtModem::ActEutran};
    case 28:
        return {AtModem::ActEutran};
    case 29:
        return {AtModem::ActGsm, AtModem::ActUtran};
    case 30:
        return {AtModem::ActGsm, AtModem::ActEutran};
    case 31:
        return {AtModem::ActUtran, AtModem::ActEutran};
    default:
        // An unknown value allows no technology, so allows() then turns down every network.
        return {};
    }
}

// An order code of the card profiles as a +WS46 value: the technologies it
// names ("01" 2G, "02" 3G, "03" 4G); a code naming none allows them all.
int ws46ForOrder(const QString& code, bool lte)
{
    // Looks for the pairs anywhere in the code, so their order has no effect: "0302" and "0203"
    // give the same value.
    const bool g2 = code.contains(QLatin1String("01"));
    const bool g3 = code.contains(QLatin1String("02"));
    const bool g4 = code.contains(QLatin1String("03"));
    if (!g2 && !g3 && !g4)
        return lte ? 25 : 29;
    const int bits = (g2 ? 1 : 0) | (g3 ? 2 : 0) | (g4 ? 4 : 0);
    // Indexed by the bits above: 1 for 2G, 2 for 3G, 4 for 4G. "0302" sets 2 and 4, and entry 6 is
    // 31, UTRAN with E-UTRAN. Entry 0 is a filler, as a code naming none has returned already. The
    // values must agree with ws46Acts().
    static const int byBits[8] = {0, 12, 22, 29, 28, 30, 31, 25};
    return byBits[bits];
}

// A profile's band name: (2 GSM MHz | 3 UTRAN band | 4 E-UTRAN band, value).
QPair<int, int> profileBand(const QString& name)
{
    static const QRegularExpression gsm(QStringLiteral("^GSM (\\d+)$"));
    static const QRegularExpression wcdma(QStringLiteral("^WCDMA (\\d+)$"));
    static const QRegularExpression lte(QStringLiteral("^LTE Band (\\d+)$"));
    // Profiles name UTRAN bands by frequency while kTable3g uses band numbers: "WCDMA 2100"
    // becomes {3, 1}.
    static const QMap<int, int> utranByMhz = {{2100, 1}, {1900, 2}, {1700, 4}, {850, 5}, {800, 6}, {900, 8}};
    QRegularExpressionMatch m = gsm.match(name);
    if (m.hasMatch())
        return {2, m.captured(1).toInt()};
    m = wcdma.match(name);
    // A frequency outside the map yields band 0, which loadBands() drops.
    if (m.hasMatch())
        return {3, utranByMhz.value(m.captured(1).toInt())};
    m = lte.match(name);
    if (m.hasMatch())
        return {4, m.captured(1).toInt()};
    // Kind 0 marks a name of no known form; loadBands() has no branch for it and ignores the
    // entry.
    return {0, 0};
}

// The arguments of "+CMD=a,b,"c"": quotes removed, commas inside quotes kept.
QStringList arguments(const QString& command)
{
    // Without an equals sign the list is empty. Callers read it with value(), which gives an empty
    // string past the end, so an absent argument reads as 0 once converted.
    const int eq = command.indexOf(QLatin1Char('='));
    QStringList out;
    if (eq < 0)
        return out;
    QString current;
    bool quoted = false;
    for (const QChar c : command.mid(eq + 1)) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted) {
            // Empty arguments are kept, so positions hold: "+X=1,,3" gives "1", "" and "3".
            out.append(current);
            current.clear();
        } else
            current.append(c);
    }
    // The last argument has no comma after it; "+X=" therefore gives one empty argument, not none.
    out.append(current);
    return out;
}

// "AT+A;+B?" as its commands; a semicolon inside quotes stays.
QStringList splitCommands(const QString& line)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QChar c : line) {
        // The quote only flips the state here and is still copied below, because arguments() needs
        // the quotes to recognise commas inside them.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            out.append(current);
            current.clear();
        } else
            current.append(c);
    }
    // A closing semicolon adds no empty command, but a bare "AT" must still give one, since
    // basic() answers the empty command with OK.
    if (!current.isEmpty() || out.isEmpty())
        out.append(current);
    return out;
}

// Upper case, two digits for each byte.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Final results that take the place of OK and, in receive(), end the chain of commands.
const char* const kCmeNoService = "+CME ERROR: 30";
const char* const kCmeNotAllowed = "+CME ERROR: 32";
const char* const kCmeNoSim = "+CME ERROR: 10";
}

// There is one timer and one waiting reply, so a later delayed reply replaces the one still
// waiting.
AtModem::AtModem(QObject* parent) : QObject(parent)
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, [this] {
        // Works on a copy and empties the slot first, so the slot is free again before atAnswer
        // changes state or sends reports.
        Reply reply = m_waiting;
        m_waiting = Reply();
        // Runs before the reply is sent: it may fill in the lines or change the final result, and
        // registration reports it causes go out ahead of that result.
        if (reply.atAnswer)
            reply.atAnswer(reply);
        // Without this answer() would park the reply again and start the timer anew.
        reply.delayMs = 0;
        answer(reply);
    });
}

// A refused profile returns before a member is touched, so the earlier state stays. error is
// written only on refusal and has to point to a string.
bool AtModem::loadProfile(const QJsonObject& profile, QString* error)
{
    if (profile.value(QStringLiteral("productType")).toInt() != 0
        || profile.value(QStringLiteral("multiMode")).toBool()) {
        *error = QStringLiteral("the AT dialect presents GSM, UMTS and LTE modems only");
        return false;
    }
    m_model = profile.value(QStringLiteral("deviceName")).toString();
    m_home = profile.value(QStringLiteral("homeNetwork")).toString();
    m_simPresent = profile.value(QStringLiteral("simStatus")).toInt(1) != 255;
    // An empty rfSwitch array yields an undefined value here, which toInt(1) reads as radio on.
    // Any first entry other than 1 becomes level 4, never 0.
    m_cfun = profile.value(QStringLiteral("rfSwitch")).toArray().at(0).toInt(1) == 1 ? 1 : 4;
    m_searchMs = profile.value(QStringLiteral("searchDelayMs")).toInt(3000);
    m_registerMs = profile.value(QStringLiteral("registerDelayMs")).toInt(2000);

    // Has to come before the order codes: m_lteMask decides whether a code naming no technology
    // means 25 or 29.
    loadBands(profile);
    const bool lte = m_lteMask != 0;

    m_ws46Supported.clear();
    for (const QJsonValue code : profile.value(QStringLiteral("supportedOrders")).toArray()) {
        const int value = ws46ForOrder(code.toString(), lte);
        // Different codes can give the same value, for example "0102" and "0201", and +WS46=?
        // should list it once.
        if (!m_ws46Supported.contains(value))
            m_ws46Supported.append(value);
    }
    std::sort(m_ws46Supported.begin(), m_ws46Supported.end());
    m_ws46 = ws46ForOrder(profile.value(QStringLiteral("acqOrderCode")).toString(), lte);

    // Reads m_cfun and m_simPresent to decide on the registration, so both must be set by now. It
    // sets m_registered directly and no report is sent.
    loadNetworks(profile);
    m_spn.clear();
    // The service provider name is the one listed for the home network; the last match wins, and
    // no match leaves it empty.
    for (const QJsonValue value : profile.value(QStringLiteral("pnn")).toArray())
        if (value.toObject().value(QStringLiteral("code")).toString() == m_home)
            m_spn = value.toObject().value(QStringLiteral("name")).toString();
    // Profiles start in automatic or manual mode; the deregistered mode 2 is entered only by
    // +COPS=2.
    m_copsMode = profile.value(QStringLiteral("regMode")).toInt() == 1 ? 1 : 0;
    return true;
}

// The profile's band names as #BND settings: the 2G and 3G indices whose
// bands the modem has, the 4G mask of its LTE bands.
void AtModem::loadBands(const QJsonObject& profile)
{
    // Collected in full before the tables are searched, since a set fits only when each of its
    // bands is present.
    QList<int> gsm, utran;
    m_lteMask = 0;
    for (const QString& key : {QStringLiteral("bands"), QStringLiteral("lteBands")})
        for (const QJsonValue entry : profile.value(key).toArray()) {
            const QPair<int, int> band = profileBand(entry.toObject().value(QStringLiteral("name")).toString());
            if (band.first == 2)
                gsm.append(band.second);
            else if (band.first == 3 && band.second > 0)
                utran.append(band.second);
            else if (band.first == 4 && band.second >= 1 && band.second <= 64)
                m_lteMask |= quint64(1) << (band.second - 1);
        }
    m_bands2g = indicesWithin(kTable2g, gsm, &m_band2g);
    m_bands3g = indicesWithin(kTable3g, utran, &m_band3g);
    // m_lteMask stays as what the modem has; m_lteBands is the current choice within it and starts
    // with every band on.
    m_lteBands = m_lteMask;
}

// The visible networks; an entry of status 2 is the registration (when the
// radio is on and there is a SIM).
void AtModem::loadNetworks(const QJsonObject& profile)
{
    m_networks.clear();
    // The old index would point into the list just cleared.
    m_registered = -1;
    for (const QJsonValue value : profile.value(QStringLiteral("networks")).toArray()) {
        const QJsonObject entry = value.toObject();
        Network network;
        network.code = entry.value(QStringLiteral("code")).toString();
        network.shortName = entry.value(QStringLiteral("short")).toString();
        network.longName = entry.value(QStringLiteral("long")).toString();
        network.act = entry.value(QStringLiteral("act")).toInt();
        const int status = entry.value(QStringLiteral("status")).toInt(1);
        // Status 2 is not stored, since the current network can change: scanList() puts it in from
        // m_registered. Only 3, forbidden, is kept apart from 1.
        network.status = status == 3 ? 3 : 1;
        // The size before the append is the index this entry is about to get. With several entries
        // of status 2 the last one counts.
        if (status == 2 && m_cfun == 1 && m_simPresent)
            m_registered = m_networks.size();
        m_networks.append(network);
    }
}

// Applies to commands received from now on; a reply already waiting keeps its delay.
void AtModem::setDelays(int searchMs, int registerMs)
{
    m_searchMs = searchMs;
    m_registerMs = registerMs;
}

// Puts back what a client sets for its own session: name format, report modes and charset. A reply
// still waiting is dropped unsent. Registration, radio level, bands and faults stay as they are.
void AtModem::resetSession()
{
    m_pending.stop();
    m_waiting = Reply();
    m_copsFormat = 0;
    m_cregMode = m_cgregMode = m_ceregMode = 0;
    m_ucs2 = false;
}

// The prefix is compared with the whole line, "AT" included, and in upper case. Count 2 affects
// the next two matching lines, and a negative count never runs out. The answer "stall" means no
// answer at all.
void AtModem::failNext(const QString& prefix, const QString& answer, int count)
{
    m_faults.append({prefix.toUpper(), answer, count});
}

// The form #BND? reports: 2G index, 3G index and, only on a modem with LTE, the mask, as in
// "4,6,68".
QString AtModem::bandSetting() const
{
    QString setting = QStringLiteral("%1,%2").arg(m_band2g).arg(m_band3g);
    if (m_lteMask)
        setting += QLatin1Char(',') + QString::number(m_lteBands);
    return setting;
}

// Each call is taken as one complete command line; nothing is buffered between calls. Blank input
// is neither recorded nor answered.
void AtModem::receive(const QByteArray& bytes)
{
    const QString line = QString::fromLatin1(bytes).trimmed();
    if (line.isEmpty())
        return;
    // Recorded before faults and syntax are looked at, so stalled and rejected lines are in the
    // list too.
    m_received.append(line);
    // By reference, as the remaining count is lowered in place. Faults are tried in the order they
    // were added, and a used-up one lets later ones match.
    for (Fault& fault : m_faults) {
        if (fault.count == 0 || !line.toUpper().startsWith(fault.prefix))
            continue;
        if (fault.count > 0)
            --fault.count;
        if (fault.answer != QLatin1String("stall"))
            send(fault.answer);
        // The command is not run, so a faulted line changes no modem state.
        return;
    }
    if (!line.startsWith(QLatin1String("AT"), Qt::CaseInsensitive)) {
        send(QStringLiteral("ERROR"));
        return;
    }
    // Basic commands (ATE0, ATV1, ATZ, ...) and extended ones (+, #, $, *,
    // ^, &) chained with semicolons share one final result.
    Reply total;
    for (const QString& command : splitCommands(line.mid(2))) {
        Reply reply = handle(command.trimmed());
        // Lines add up over the chain while the final result is that of the last command run:
        // "AT+CSQ;+CFUN?" gives two lines and one OK.
        total.lines += reply.lines;
        total.final = reply.final;
        total.delayMs = reply.delayMs;
        total.atAnswer = reply.atAnswer;
        // Commands after a failed or delayed one are not run. Lines gathered before it are still
        // sent with its result.
        if (reply.final != QLatin1String("OK") || reply.delayMs > 0)
            break;
    }
    answer(total);
}

// The final result goes last, as it tells the client that the command is over. atAnswer belongs to
// the delayed path and is run by the timer, not here.
void AtModem::answer(const Reply& reply)
{
    if (reply.delayMs > 0) {
        m_waiting = reply;
        m_pending.start(reply.delayMs);
        return;
    }
    for (const QString& line : reply.lines)
        send(line);
    send(reply.final);
}

void AtModem::send(const QString& line)
{
    // Each line gets its own CR LF on both sides, for answers and unsolicited reports alike.
    emit output("\r\n" + line.toUtf8() + "\r\n");
}

// The upper-case copy serves only to find the handler. The handler gets the command as typed and
// folds the case itself where it compares.
AtModem::Reply AtModem::handle(const QString& command)
{
    const QString upper = command.toUpper();
    if (upper.isEmpty()
        || !(upper[0] == QLatin1Char('+') || upper[0] == QLatin1Char('#') || upper[0] == QLatin1Char('$')
             || upper[0] == QLatin1Char('*') || upper[0] == QLatin1Char('^')))
        return basic(upper);
    using Handler = Reply (AtModem::*)(const QString&);
    // Names are matched whole, so "+CREG" and "+CGREG" cannot be mistaken for each other. A name
    // must stand in one row only, because the first row that has it wins.
    static const QList<QPair<QStringList, Handler>> handlers = {
        {{"+CGMI", "+GMI", "+CGMM", "+GMM", "+CGMR", "+GMR", "+CGSN", "+GSN", "+GCAP", "#SWPKGV"}, &AtModem::identity},
        {{"+CPIN", "+CIMI", "+CRSM", "+CSIM", "+CLCK", "+CNUM", "#QSS", "+CPOL", "+CPLS"}, &AtModem::sim},
        {{"+CREG", "+CGREG", "+CEREG", "#PSNT"}, &AtModem::registration},
        {{"+COPS"}, &AtModem::operatorSelection},
        {{"+CFUN", "+WS46"}, &AtModem::radio},
        {{"#BND"}, &AtModem::bands},
        {{"+CSQ", "+CESQ", "+CIND", "+CMER"}, &AtModem::signal},
    };
    static const QRegularExpression name(QStringLiteral("^[+#$*^][A-Z0-9]+"));
    // Cuts at the first character that is not a letter or digit: "+COPS=1,2" and "+COPS?" both
    // give "+COPS". Without a match the head is empty, and misc() answers ERROR.
    const QString head = name.match(upper).captured(0);
    for (const auto& entry : handlers)
        if (entry.first.contains(head))
            return (this->*entry.second)(command);
    return misc(command);
}

// Basic commands: echo, result format, reset, hang up, information.
AtModem::Reply AtModem::basic(const QString& command)
{
    // The final result is OK unless a branch changes it.
    Reply reply;
    if (command == QLatin1String("I"))
        reply.lines = QStringList{m_model};
    else if (command == QLatin1String("Z"))
        resetSession();
    else if (!QRegularExpression(QStringLiteral("^([EVQX]\\d?|&[CDFK]\\d?|H\\d?|S\\d+=\\d+)*$"))
                  .match(command)
                  .hasMatch())
        reply.final = QStringLiteral("ERROR");
    return reply;
}

// Only the bare command is known; a test form such as "+CGMM=?" ends in ERROR.
AtModem::Reply AtModem::identity(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    if (upper == QLatin1String("+CGMI") || upper == QLatin1String("+GMI"))
        reply.lines = QStringList{QStringLiteral("KORV")};
    else if (upper == QLatin1String("+CGMM") || upper == QLatin1String("+GMM"))
        reply.lines = QStringList{m_model};
    else if (upper == QLatin1String("+CGMR") || upper == QLatin1String("+GMR"))
        reply.lines = QStringList{QStringLiteral("12.00.406")};
    else if (upper == QLatin1String("#SWPKGV"))
        reply.lines = QStringList{QStringLiteral("12.00.406"), QStringLiteral("M0F.600006"),
                                  QStringLiteral("P0F.600005"), QStringLiteral("A0F.600006")};
    else if (upper == QLatin1String("+CGSN") || upper == QLatin1String("+GSN"))
        reply.lines = QStringList{m_imei};
    else if (upper == QLatin1String("+GCAP"))
        reply.lines = QStringList{QStringLiteral("+GCAP: +CGSM,+DS,+ES")};
    else
        reply.final = QStringLiteral("ERROR");
    return reply;
}

// The SIM's elementary files the daemon reads, as hex: ICCID,
// administrative data (the MNC length), the service provider name,
// emergency numbers, GID1 and GID2. Empty: not on this SIM.
QString AtModem::simFile(int file) const
{
    switch (file) {
    case 0x2FE2:
        return QStringLiteral("98940010325476981032");
    case 0x6FAD:
        // The last byte is the length of the network part of the code: three digits when the home
        // code has six, otherwise two.
        return QStringLiteral("000000") + (m_home.size() == 6 ? QStringLiteral("03") : QStringLiteral("02"));
    case 0x6F46:
        // Always 17 bytes: a leading byte, then the name padded with FF to 16 or cut there.
        return QStringLiteral("01") + hex(m_spn.toLatin1().leftJustified(16, '\xFF', true));
    case 0x6FB7:
        return QStringLiteral("11F2FF");
    case 0x6F3E:
    case 0x6F3F:
        return QStringLiteral("FFFFFFFF");
    default:
        return QString();
    }
}

AtModem::Reply AtModem::sim(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    // The #QSS, +CSIM=0, +CSIM=1 and +CPLS cases come before the SIM check, so they get an answer
    // with no card present.
    if (upper == QLatin1String("#QSS=?")) {
        reply.lines = QStringList{QStringLiteral("#QSS: (0-2)")};
        return reply;
    }
    if (upper == QLatin1String("#QSS?")) {
        reply.lines = QStringList{QStringLiteral("#QSS: 0,%1").arg(m_simPresent ? 1 : 0)};
        return reply;
    }
    if (upper.startsWith(QLatin1String("#QSS=")) || upper == QLatin1String("+CSIM=1")
        || upper == QLatin1String("+CSIM=0") || upper.startsWith(QLatin1String("+CPLS")))
        return reply;
    if (!m_simPresent) {
        reply.final = QLatin1String(kCmeNoSim);
        return reply;
    }
    if (upper == QLatin1String("+CPIN?")) {
        reply.lines = QStringList{QStringLiteral("+CPIN: READY")};
    } else if (upper == QLatin1String("+CIMI")) {
        // An IMSI has 15 digits: home "99901" gives 999010123456789, and a six-digit home loses
        // the final 9.
        reply.lines = QStringList{(m_home + QStringLiteral("0123456789")).left(15)};
    } else if (upper.startsWith(QLatin1String("+CRSM=176,"))) {
        // The file identifier arrives in decimal: 12258 is 0x2FE2. Only READ BINARY, 176, is
        // handled; other +CRSM commands end in ERROR.
        const QString data = simFile(arguments(command).value(1).toInt());
        // The status words are in decimal too: 106,130 is 6A 82, file not found, and 144,0 is 90
        // 00, success.
        reply.lines = QStringList{data.isEmpty() ? QStringLiteral("+CRSM: 106,130")
                                                 : QStringLiteral("+CRSM: 144,0,\"%1\"").arg(data)};
    } else if (upper.startsWith(QLatin1String("+CSIM="))) {
        // VERIFY and CHANGE with no data ask the PIN and PUK attempts left.
        const QString apdu = arguments(command).value(1).toUpper();
        // In a 63CX status X is the number of attempts left: ten for commands starting with 002C
        // and three for the others.
        reply.lines = QStringList{
            QStringLiteral("+CSIM: 4,\"%1\"")
                .arg(apdu.startsWith(QLatin1String("002C")) ? QStringLiteral("63CA") : QStringLiteral("63C3"))};
    } else if (upper == QLatin1String("+CLCK=?")) {
        reply.lines = QStringList{
            QStringLiteral("+CLCK: (\"SC\",\"AO\",\"OI\",\"AI\",\"IR\",\"AB\",\"AG\",\"AC\",\"PN\",\"FD\")")};
    } else if (upper.startsWith(QLatin1String("+CLCK="))) {
        // Each lock reads as off, whatever facility or mode is asked for.
        reply.lines = QStringList{QStringLiteral("+CLCK: 0")};
    } else if (upper == QLatin1String("+CNUM")) {
        reply.lines = QStringList{QStringLiteral("+CNUM: ,\"+99912345678\",145")};
    } else if (upper == QLatin1String("+CPOL?") || upper.startsWith(QLatin1String("+CPOL="))) {
    } else {
        reply.final = QStringLiteral("ERROR");
    }
    return reply;
}

// The 3GPP registration states: 0 idle, 1 home, 2 searching, 5 roaming. A registration is trusted
// without looking at the radio, so whatever turns the radio off has to clear m_registered, as
// reselect() does.
int AtModem::regStat() const
{
    if (m_registered < 0)
        return m_cfun == 1 && m_simPresent && m_copsMode != 2 ? 2 : 0;
    return m_networks[m_registered].code == m_home ? 1 : 5;
}

// +CREG/+CGREG/+CEREG, read (with the mode first) or reported.
QString AtModem::creg(const char* name, int mode, bool unsolicited) const
{
    QString line = QStringLiteral("%1: ").arg(QLatin1String(name));
    if (!unsolicited)
        line += QString::number(mode) + QLatin1Char(',');
    line += QString::number(regStat());
    // Mode 2 adds the cell and the technology, but only while registered. Reading mode 2 at home
    // with act 7 gives +CREG: 2,1,"00A1","0001B2C3",7; the report leaves out the first 2.
    if (mode >= 2 && m_registered >= 0)
        line += QStringLiteral(",\"00A1\",\"0001B2C3\",%1").arg(m_networks[m_registered].act);
    return line;
}

// One change can send up to three lines, one for each report the client turned on. The LTE one
// also needs a modem with LTE bands.
void AtModem::reportRegistration()
{
    if (m_cregMode > 0)
        send(creg("+CREG", m_cregMode, true));
    if (m_cgregMode > 0)
        send(creg("+CGREG", m_cgregMode, true));
    if (m_ceregMode > 0 && m_lteMask)
        send(creg("+CEREG", m_ceregMode, true));
}

AtModem::Reply AtModem::registration(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    // The "=?" form has its own alternative, and a set takes exactly one digit, so "+CREG=10" and
    // "+CREG=" do not match.
    static const QRegularExpression form(QStringLiteral("^\\+(C|CG|CE)REG(\\?|=\\?|=(\\d))$"));
    const QRegularExpressionMatch m = form.match(upper);
    if (upper == QLatin1String("#PSNT?")) {
        // Network type: 0 GPRS, 1 EGPRS, 2 WCDMA, 3 HSDPA, 4 LTE, 5 none.
        int type = 5;
        if (m_registered >= 0)
            type = m_networks[m_registered].act == ActEutran ? 4 : m_networks[m_registered].act == ActUtran ? 2 : 1;
        reply.lines = QStringList{QStringLiteral("#PSNT: 0,%1").arg(type)};
        return reply;
    }
    if (upper.startsWith(QLatin1String("#PSNT=")))
        return reply;
    // A modem without LTE does not know +CEREG at all, its test form included.
    if (!m.hasMatch() || (m.captured(1) == QLatin1String("CE") && !m_lteMask)) {
        reply.final = QStringLiteral("ERROR");
        return reply;
    }
    const QString kind = m.captured(1);
    // A reference, so the single assignment below writes to the setting of the command given.
    int& mode = kind == QLatin1String("C") ? m_cregMode : kind == QLatin1String("CG") ? m_cgregMode : m_ceregMode;
    const QByteArray name = "+" + kind.toLatin1() + "REG";
    if (m.captured(2) == QLatin1String("=?"))
        reply.lines = QStringList{QStringLiteral("%1: (0-2)").arg(QLatin1String(name))};
    else if (m.captured(2) == QLatin1String("?"))
        reply.lines = QStringList{creg(name.constData(), mode, false)};
    else if (m.captured(3).toInt() <= 2)
        mode = m.captured(3).toInt();
    else
        reply.final = QStringLiteral("ERROR");
    return reply;
}

// Text in the charset +CSCS chose: UCS2 is hex of UTF-16 (big endian).
QString AtModem::text(const QString& value) const
{
    // Without UCS2 the text goes out unchanged.
    if (!m_ucs2)
        return value;
    QByteArray bytes;
    for (const QChar c : value) {
        // High byte first, so each UTF-16 unit gives four digits: "AB" becomes 00410042.
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return hex(bytes);
}

// Formats are those of +COPS: 0 long name, 1 short name, 2 numeric code. The digits of the code go
// through the charset as well.
QString AtModem::operatorName(const Network& network, int format) const
{
    if (format == 2)
        return text(network.code);
    return text(format == 1 ? network.shortName : network.longName);
}

QString AtModem::scanList() const
{
    QStringList entries;
    for (int i = 0; i < m_networks.size(); ++i) {
        const Network& network = m_networks[i];
        // The scan shows only technologies that +WS46 lets the modem use, so it changes with that
        // setting. Forbidden networks do stay in the list, with status 3.
        if (!allows(network.act))
            continue;
        const int status = i == m_registered ? 2 : network.status;
        entries.append(QStringLiteral("(%1,\"%2\",\"%3\",\"%4\",%5)")
                           .arg(status)
                           .arg(text(network.longName), text(network.shortName), text(network.code))
                           .arg(network.act));
    }
    // The two lists at the end are the modes and name formats supported, set off from the networks
    // by an empty field.
    return QStringLiteral("+COPS: ") + entries.join(QLatin1Char(',')) + QStringLiteral(",,(0,1,2,3,4),(0,1,2)");
}

bool AtModem::allows(int act) const
{
    // LTE also needs a modem that has LTE bands. The test uses m_lteMask, not m_lteBands, so a
    // #BND setting does not alter which networks are allowed.
    return ws46Acts(m_ws46).contains(act) && (act != ActEutran || m_lteMask);
}

// The visible, allowed, not forbidden entry of `code`; on `wantedAct` when
// given, else the best technology.
int AtModem::bestEntry(const QString& code, int wantedAct) const
{
    int best = -1;
    for (int i = 0; i < m_networks.size(); ++i) {
        const Network& network = m_networks[i];
        if (network.code != code || network.status == 3 || !allows(network.act))
            continue;
        if (wantedAct != ActNone && network.act != wantedAct)
            continue;
        // A higher act number counts as the better technology, and the first entry stays on a tie.
        // Entries of one code with acts 0, 7 and 2 give the second one.
        if (best < 0 || network.act > m_networks[best].act)
            best = i;
    }
    return best;
}

// Takes -1 for no network. An unchanged index returns early, so the client gets no report without
// a change.
void AtModem::registerOn(int index)
{
    if (index == m_registered)
        return;
    m_registered = index;
    reportRegistration();
}

// After a change of power or technologies: stay where allowed, else find
// the selected (manual) or home (automatic) network again.
void AtModem::reselect()
{
    // Radio off, no SIM or +COPS=2 each rule out a registration.
    if (m_cfun != 1 || !m_simPresent || m_copsMode == 2) {
        registerOn(-1);
        return;
    }
    if (m_registered >= 0 && allows(m_networks[m_registered].act)) {
        // The current entry qualifies itself, so this never gives -1; it moves the modem up when
        // the same operator has a better technology that is now allowed.
        const int better = bestEntry(m_networks[m_registered].code, ActNone);
        registerOn(better);
        return;
    }
    // The current network may have lost its technology but still be reachable on another one, so
    // its code is tried first.
    const QString code = m_registered >= 0 ? m_networks[m_registered].code : m_home;
    const int same = bestEntry(code, ActNone);
    // In manual mode a failed search leaves the modem unregistered rather than moving it to the
    // home network; in automatic mode home is the fallback.
    registerOn(same >= 0 || m_copsMode == 1 ? same : bestEntry(m_home, ActNone));
}

AtModem::Reply AtModem::operatorSelection(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    if (upper == QLatin1String("+COPS?")) {
        // Unregistered, only the mode is given. Registered, the answer has four fields, such as
        // +COPS: 1,2,"99901",7.
        if (m_registered < 0)
            reply.lines = QStringList{QStringLiteral("+COPS: %1").arg(m_copsMode)};
        else
            reply.lines = QStringList{QStringLiteral("+COPS: %1,%2,\"%3\",%4")
                                          .arg(m_copsMode)
                                          .arg(m_copsFormat)
                                          .arg(operatorName(m_networks[m_registered], m_copsFormat))
                                          .arg(m_networks[m_registered].act)};
        return reply;
    }
    const bool radioUp = m_cfun == 1 && m_simPresent;
    if (upper == QLatin1String("+COPS=?")) {
        if (!radioUp) {
            reply.final = QLatin1String(kCmeNoService);
            return reply;
        }
        reply.delayMs = m_searchMs;
        // Built when the delay ends, so the list shows the state at that time, not at the time of
        // the request.
        reply.atAnswer = [this](Reply& r) { r.lines = QStringList{scanList()}; };
        return reply;
    }
    const QStringList args = arguments(command);
    const int mode = args.value(0).toInt();
    // Modes 3 and 2 come before the radio check: choosing a name format and deregistering both
    // work with the radio off.
    if (mode == 3) {
        m_copsFormat = qBound(0, args.value(1).toInt(), 2);
        return reply;
    }
    if (mode == 2) {
        m_copsMode = 2;
        registerOn(-1);
        return reply;
    }
    if (!radioUp) {
        reply.final = QLatin1String(kCmeNoService);
        return reply;
    }
    if (mode == 0) {
        // Automatic mode holds from now on, while the network itself is looked for when the delay
        // ends.
        m_copsMode = 0;
        reply.delayMs = m_registerMs;
        reply.atAnswer = [this](Reply&) {
            // A modem already on its home network stays there and sends no report. The result is
            // OK even when home is not found.
            if (m_registered < 0 || m_networks[m_registered].code != m_home)
                registerOn(bestEntry(m_home, ActNone));
        };
        return reply;
    }
    // Manual selection works by numeric code only, format 2. Other modes and formats end here.
    if (mode != 1 || args.value(1).toInt() != 2) {
        reply.final = QStringLiteral("+CME ERROR: 4");
        return reply;
    }
    // A fourth argument pins the technology. It needs the size check, as an absent one would read
    // as 0, which is a valid act.
    return manualSelection(args.value(2), args.size() > 3 ? args.value(3).toInt() : int(ActNone));
}

// +COPS=1,2,"code"[,act]: answered once the modem is there, or with the
// network's refusal (forbidden) or no service (out of reach).
AtModem::Reply AtModem::manualSelection(const QString& code, int act)
{
    Reply reply;
    reply.delayMs = m_registerMs;
    // Copies the code and act, since the lambda runs after this call has returned.
    reply.atAnswer = [this, code, act](Reply& r) {
        bool forbidden = false;
        for (const Network& network : qAsConst(m_networks))
            forbidden = forbidden || (network.code == code && network.status == 3);
        // A usable entry wins over a forbidden one with the same code; the flag only chooses which
        // error to give.
        const int entry = bestEntry(code, act);
        if (entry < 0) {
            r.final = QLatin1String(forbidden ? kCmeNotAllowed : kCmeNoService);
            return;
        }
        // Set only on success, so a refused selection leaves the mode and the registration as they
        // were.
        m_copsMode = 1;
        registerOn(entry);
    };
    return reply;
}

AtModem::Reply AtModem::radio(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    if (upper == QLatin1String("+CFUN?")) {
        reply.lines = QStringList{QStringLiteral("+CFUN: %1").arg(m_cfun)};
    } else if (upper == QLatin1String("+CFUN=?")) {
        reply.lines = QStringList{QStringLiteral("+CFUN: (0,1,4),(0)")};
    } else if (upper.startsWith(QLatin1String("+CFUN="))) {
        const int level = arguments(command).value(0).toInt();
        // The same levels as in the +CFUN=? answer. Arguments after the first are not read.
        if (level != 0 && level != 1 && level != 4) {
            reply.final = QStringLiteral("+CME ERROR: 4");
            return reply;
        }
        m_cfun = level;
        // Registration changes at once, so a report comes before the OK of this command.
        reselect();
    } else if (upper == QLatin1String("+WS46=?")) {
        reply.lines = QStringList{QStringLiteral("+WS46: ") + rangeList(m_ws46Supported)};
    } else if (upper == QLatin1String("+WS46?")) {
        reply.lines = QStringList{QStringLiteral("+WS46: %1").arg(m_ws46)};
    } else if (upper.startsWith(QLatin1String("+WS46="))) {
        const int value = arguments(command).value(0).toInt();
        // Only values derived from the profile's order codes are taken, the same list that +WS46=?
        // gives.
        if (!m_ws46Supported.contains(value)) {
            reply.final = QStringLiteral("+CME ERROR: 4");
            return reply;
        }
        m_ws46 = value;
        // The current technology may no longer be allowed, or a better one may have become so.
        reselect();
    } else {
        reply.final = QStringLiteral("ERROR");
    }
    return reply;
}

AtModem::Reply AtModem::bands(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    if (upper == QLatin1String("#BND=?")) {
        QString line = QStringLiteral("#BND: ") + rangeList(m_bands2g) + QLatin1Char(',') + rangeList(m_bands3g);
        // The upper end is the full mask, with every LTE band of the modem on.
        if (m_lteMask)
            line += QStringLiteral(",(1-%1)").arg(m_lteMask);
        reply.lines = QStringList{line};
    } else if (upper == QLatin1String("#BND?")) {
        reply.lines = QStringList{QStringLiteral("#BND: ") + bandSetting()};
    } else if (upper.startsWith(QLatin1String("#BND="))) {
        const QStringList args = arguments(command);
        // Only the 2G index is required. The other two flags start true because an omitted
        // argument keeps its current value and is never parsed.
        bool ok2 = false, ok3 = true, ok4 = true;
        const int g2 = args.value(0).toInt(&ok2);
        const int g3 = args.size() > 1 ? args.value(1).toInt(&ok3) : m_band3g;
        const quint64 g4 = args.size() > 2 ? args.value(2).toULongLong(&ok4) : m_lteBands;
        // Everything is checked before anything is stored, so a refused command changes no
        // setting. The mask must be nonzero and within the modem's own: with 68, bands 3 and 7, a
        // request for 65 is refused because bit 0, band 1, is not there. Without LTE the own mask
        // is 0, so a third argument is always refused.
        if (!ok2 || !ok3 || !ok4 || !m_bands2g.contains(g2) || !m_bands3g.contains(g3)
            || (args.size() > 2 && (g4 == 0 || (g4 & ~m_lteMask)))) {
            reply.final = QStringLiteral("+CME ERROR: 4");
            return reply;
        }
        m_band2g = g2;
        m_band3g = g3;
        m_lteBands = g4;
    } else {
        reply.final = QStringLiteral("ERROR");
    }
    return reply;
}

AtModem::Reply AtModem::signal(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    // ActNone stands for no registration; the levels below are fixed for each technology.
    const int act = m_registered >= 0 ? m_networks[m_registered].act : int(ActNone);
    if (upper == QLatin1String("+CSQ")) {
        // 20 is -73 dBm on the +CSQ scale, and 99 means unknown.
        reply.lines = QStringList{act == ActNone ? QStringLiteral("+CSQ: 99,99") : QStringLiteral("+CSQ: 20,99")};
    } else if (upper == QLatin1String("+CESQ=?")) {
        reply.lines =
            QStringList{QStringLiteral("+CESQ: (0-63,99),(0-7,99),(0-96,255),(0-49,255),(0-34,255),(0-97,255)")};
    } else if (upper == QLatin1String("+CESQ")) {
        // The fields go in pairs, GSM, then UTRAN, then E-UTRAN, so only the pair of the current
        // technology has values; 99 and 255 mean unknown.
        QString values = QStringLiteral("99,99,255,255,255,255");
        if (act == ActGsm)
            values = QStringLiteral("40,0,255,255,255,255");
        else if (act == ActUtran)
            values = QStringLiteral("99,99,60,30,255,255");
        else if (act == ActEutran)
            values = QStringLiteral("99,99,255,255,25,55");
        reply.lines = QStringList{QStringLiteral("+CESQ: ") + values};
    } else if (upper == QLatin1String("+CIND=?")) {
        reply.lines =
            QStringList{QStringLiteral("+CIND: (\"battchg\",(0-5)),(\"signal\",(0-5)),(\"service\",(0,1)),"
                                       "(\"sounder\",(0,1)),(\"message\",(0,1)),(\"call\",(0,1)),(\"roam\",(0,1)),"
                                       "(\"smsfull\",(0,1)),(\"rssi\",(0-5,99))")};
    } else if (upper == QLatin1String("+CIND?")) {
        const bool on = act != ActNone;
        // Same order as the +CIND=? list: signal, service, roam and rssi vary. Roaming on a
        // foreign network gives 5,4,1,0,0,0,1,0,4.
        reply.lines = QStringList{QStringLiteral("+CIND: 5,%1,%2,0,0,0,%3,0,%4")
                                      .arg(on ? 4 : 0)
                                      .arg(on ? 1 : 0)
                                      .arg(regStat() == 5 ? 1 : 0)
                                      .arg(on ? 4 : 99)};
    } else if (!upper.startsWith(QLatin1String("+CIND=")) && !upper.startsWith(QLatin1String("+CMER="))) {
        reply.final = QStringLiteral("ERROR");
    }
    return reply;
}

// The rest a 3GPP data modem of this family answers: character sets, PDP
// contexts, attach, EPS mode, supplementary services, time zone reports.
AtModem::Reply AtModem::misc(const QString& command)
{
    Reply reply;
    const QString upper = command.toUpper();
    if (upper == QLatin1String("+CSCS=?"))
        reply.lines = QStringList{QStringLiteral("+CSCS: (\"IRA\",\"GSM\",\"UCS2\")")};
    else if (upper == QLatin1String("+CSCS?"))
        reply.lines =
            QStringList{QStringLiteral("+CSCS: \"%1\"").arg(m_ucs2 ? QStringLiteral("UCS2") : QStringLiteral("IRA"))};
    else if (upper.startsWith(QLatin1String("+CSCS=")))
        m_ucs2 = arguments(command).value(0).toUpper() == QLatin1String("UCS2");
    else if (upper == QLatin1String("+CGDCONT=?"))
        reply.lines = QStringList{QStringLiteral("+CGDCONT: (1-16),\"IP\",,,(0-2),(0-4)"),
                                  QStringLiteral("+CGDCONT: (1-16),\"IPV6\",,,(0-2),(0-4)"),
                                  QStringLiteral("+CGDCONT: (1-16),\"IPV4V6\",,,(0-2),(0-4)")};
    else if (upper == QLatin1String("+CGDCONT?"))
        reply.lines = QStringList{QStringLiteral("+CGDCONT: 1,\"IPV4V6\",\"internet\",\"\",0,0")};
    else if (upper == QLatin1String("+CGATT?"))
        reply.lines = QStringList{QStringLiteral("+CGATT: %1").arg(m_registered >= 0 ? 1 : 0)};
    else if (upper == QLatin1String("+CEMODE?") && m_lteMask)
        reply.lines = QStringList{QStringLiteral("+CEMODE: 2")};
    else if (upper == QLatin1String("+CUSD=?"))
        reply.lines = QStringList{QStringLiteral("+CUSD: (0-2)")};
    else if (upper == QLatin1String("+CTZU=?"))
        reply.lines = QStringList{QStringLiteral("+CTZU: (0,1)")};
    else if (!upper.startsWith(QLatin1String("+CTZU=")) && !upper.startsWith(QLatin1String("+CUSD=")))
        reply.final = QStringLiteral("ERROR");
    return reply;
}
