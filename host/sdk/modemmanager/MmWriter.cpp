/*
 * Carries out write requests on the modem one at a time, as a chain of asynchronous D-Bus calls.
 * planConfiguration and planCdmaMode turn a request into a WritePlan before anything is sent.
 * begin then goes either to changeCapabilities or through setModes, setBands and confirm, each
 * call sent once the one before is answered. When setting modes or bands fails, or the caller has
 * given up by the read-back, putBack restores modes, then bands, and report logs the result. The
 * steps share m_running, which end clears before the next request starts; WriteOutcome carries the
 * result to the waiting thread.
 */
#include "MmWriter.h"

#include "MmDBusValues.h"
#include "MmModemCopy.h"
#include "MmModemProxy.h"
#include "ModemManagerDBusTypes.h"
#include "SdkLog.h"

#include <ModemManager.h>

#include <QDBusPendingCallWatcher>
#include <QStringList>

#include <cstring>

namespace MmInternal
{
namespace
{
const char kProperties[] = "org.freedesktop.DBus.Properties";
// Each call that puts a failed write back, and each read of the modem
// after a write, gets this long.
const int kPutBackCallMs = 5000;

// An expired deadline gives 0 and becomes 1 ms, so the call still goes out but gets almost no
// time. The -1 that remainingTime gives for a deadline without end becomes 1 as well, so the
// deadlines used here must be finite.
int remainingMs(QDeadlineTimer deadline)
{
    return int(qMax<qint64>(1, deadline.remainingTime()));
}

bool answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

MmModes toModes(const ModeSet& set)
{
    MmModes modes;
    modes.allowed = set.allowed;
    modes.preferred = set.preferred;
    return modes;
}

// A code that fills the whole array without a terminator gives an empty string; strnlen does not
// read past the array.
QString orderCodeOfRecord(const _KORV_ST_NETCONFIGURATIONEX& config)
{
    const size_t length = strnlen(config.acqOrderCode, sizeof config.acqOrderCode);
    if (length == sizeof config.acqOrderCode)
        return QString();
    return QString::fromLatin1(config.acqOrderCode, int(length));
}

QString modesText(const QVariantMap& modem)
{
    ModeSet modes;
    if (!readModeSet(modem.value(QStringLiteral("CurrentModes")), &modes))
        return QStringLiteral("unknown modes");
    return QStringLiteral("modes allowed 0x%1, preferred 0x%2").arg(modes.allowed, 0, 16).arg(modes.preferred, 0, 16);
}

QString bandsText(const QVariantMap& modem)
{
    QList<unsigned int> bands;
    if (!readUintList(modem, "CurrentBands", &bands))
        return QStringLiteral("unknown bands");
    QStringList names;
    for (unsigned int band : bands)
        names << (band == MM_MODEM_BAND_ANY ? QStringLiteral("any") : bandName(band));
    return QStringLiteral("bands ") + names.join(QStringLiteral(", "));
}

// What a network configuration write needs of the modem.
struct ModemModes
{
    unsigned int capabilities = 0;
    QList<unsigned int> supportedCapabilities;
    QList<ModeSet> supportedModes;
    ModeSet currentModes;
    QList<unsigned int> supportedBands;
    QList<unsigned int> currentBands;
};

// Stops at the first property that is missing or of a wrong type, so `out` may be half filled when
// the result is false.
bool readModemModes(const QVariantMap& modem, ModemModes* out)
{
    return readUint(modem, "CurrentCapabilities", &out->capabilities)
           && readUintList(modem, "SupportedCapabilities", &out->supportedCapabilities)
           && readModeSets(modem, "SupportedModes", &out->supportedModes)
           && readModeSet(modem.value(QStringLiteral("CurrentModes")), &out->currentModes)
           && readUintList(modem, "SupportedBands", &out->supportedBands)
           && readUintList(modem, "CurrentBands", &out->currentBands);
}

// A mode of other capabilities (multi-mode modems only): the modem
// restarts with them, and with the modes and bands it starts with.
bool planCapabilities(const OrderRequest& request, const ModemModes& modem, const QString& code, WritePlan* plan)
{
    // Nothing changes when the modem already runs the family asked for, or when `any` is asked of
    // a modem with at most one supported entry. Otherwise only a modem with several can follow,
    // and capabilitiesFor is also told whether 4G is among the modes wanted.
    const bool multiMode = modem.supportedCapabilities.size() > 1;
    if ((request.any && !multiMode) || familyMatches(request.family, modem.capabilities))
        return true;
    if (multiMode
        && capabilitiesFor(request.family, modem.supportedCapabilities, request.modes.allowed & MM_MODEM_MODE_4G,
                           &plan->capabilities)) {
        plan->changeCapabilities = true;
        return true;
    }
    qCWarning(lcSdk, "device library: order code \"%s\" needs capabilities the modem does not have", qPrintable(code));
    return false;
}

bool planModes(const OrderRequest& request, const ModemModes& modem, const QString& code, WritePlan* plan)
{
    ModeSet wanted = request.modes;
    // Without a particular mode the wish becomes the union of all supported sets, with no
    // preference. A set of 2G and 3G (0x6) and one of 4G (0x8) give 0xe, and nearestModeSet picks
    // a supported set for that.
    if (request.any || wanted.allowed == 0) {
        wanted = ModeSet();
        for (const ModeSet& set : modem.supportedModes)
            wanted.allowed |= set.allowed;
    }
    if (!nearestModeSet(modem.supportedModes, wanted, &plan->modes)) {
        qCWarning(lcSdk, "device library: the modem offers no modes near order code \"%s\"", qPrintable(code));
        return false;
    }
    plan->changeModes = !(plan->modes == modem.currentModes);
    return true;
}

bool planBands(const _KORV_ST_NETCONFIGURATIONEX& config, const ModemModes& modem, WritePlan* plan)
{
    // The masks are resolved through a table of the bands this modem supports. The result is
    // compared with the current bands through the same table, and an equal choice sends no call.
    const BandTable table = bandTableOf(modem.supportedBands);
    if (!bandsForMasks(table, modem.currentBands, config.band, config.lteBand, &plan->bands)) {
        qCWarning(lcSdk, "device library: band masks %llx / %llx name no band of the modem", config.band,
                  config.lteBand);
        return false;
    }
    plan->changeBands = !sameBands(table, plan->bands, modem.currentBands);
    return true;
}
}

// Sends nothing and only fills `plan`, which may be partly filled when the result is false. With
// new capabilities the modes and bands are not planned, since the lists read here describe the
// modem before its restart.
bool planConfiguration(const ModemProperties& modem, const _KORV_ST_NETCONFIGURATIONEX& config, WritePlan* plan)
{
    const QString code = orderCodeOfRecord(config);
    OrderRequest request;
    ModemModes modes;
    if (!parseOrderCode(code, &request)) {
        qCWarning(lcSdk, "device library: order code \"%s\" cannot be expressed as ModemManager modes",
                  qPrintable(code));
        return false;
    }
    if (!readModemModes(modem.modem(), &modes)) {
        qCWarning(lcSdk, "device library: the modem's capabilities, modes or bands are missing or of a wrong type");
        return false;
    }
    // Bands are checked before anything is written: a band the modem lacks
    // fails the whole write.
    return planCapabilities(request, modes, code, plan)
           && (plan->changeCapabilities || (planModes(request, modes, code, plan) && planBands(config, modes, plan)));
}

// Looks at the capabilities the modem runs now, not at those it could switch to, and plans modes
// only.
bool planCdmaMode(const ModemProperties& modem, _KORV_EN_CDMAPREFMODE mode, WritePlan* plan)
{
    ModeSet wanted;
    QList<ModeSet> supported;
    unsigned int capabilities = 0;
    if (!cdmaModeSetFor(mode, &wanted)) {
        qCWarning(lcSdk, "device library: CDMA preferred mode %d is not one of 2, 4 and 8", int(mode));
        return false;
    }
    if (!readUint(modem.modem(), "CurrentCapabilities", &capabilities)
        || !(capabilities & MM_MODEM_CAPABILITY_CDMA_EVDO)) {
        qCWarning(lcSdk, "device library: the modem runs no CDMA capability; no CDMA preferred mode");
        return false;
    }
    if (!readModeSets(modem.modem(), "SupportedModes", &supported)
        || !nearestModeSet(supported, wanted, &plan->modes)) {
        qCWarning(lcSdk, "device library: the modem offers no modes for CDMA preferred mode %d", int(mode));
        return false;
    }
    // Set without a comparison to the current modes, unlike in planModes: the call goes out even
    // when the modem already has them.
    plan->changeModes = true;
    return true;
}

// ---- the outcome -----------------------------------------------------------------

bool WriteOutcome::decide(bool written)
{
    // The first decision stands and later calls change nothing, so end may decide again after
    // confirm did. False means that the caller gave up in wait and has already been told of a
    // failure.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_decided && !m_abandoned) {
        m_decided = true;
        m_written = written;
        m_done.notify_all();
    }
    return !m_abandoned;
}

bool WriteOutcome::abandoned()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_abandoned;
}

bool WriteOutcome::wait(const char* what, int timeoutMs, QDeadlineTimer deadline)
{
    // Decision and abandonment are set under the same mutex, so one excludes the other: whichever
    // comes first holds. `deadline` sets the length of the wait and timeoutMs serves only the log.
    // With a deadline already passed, a decision made earlier is still returned.
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto remaining = std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime()));
    if (m_done.wait_for(lock, remaining, [this] { return m_decided; }))
        return m_written;
    m_abandoned = true;
    qCWarning(lcSdk, "device library: %s did not finish within %d ms; reported as failed", what, timeoutMs);
    return false;
}

// ---- the writer ------------------------------------------------------------------

struct Writer::Running
{
    WriteRequest request;
    QString path;
    WritePlan plan;
    // What the modem had: what a failed write puts back.
    ModeSet modesBefore;
    QList<unsigned int> bandsBefore;
    BandTable table;
    // Both flags are set before their call goes out: a call that timed out may still have reached
    // the modem, and then has to be put back.
    bool modesSent = false;
    bool bandsSent = false;
    bool confirming = false; // every call answered: only the read-back is left
};

Writer::Writer(ModemCopy* modems, QObject* parent)
    : QObject(parent),
      m_modems(modems),
      m_bus(QStringLiteral("unconnected"))
{}

Writer::~Writer()
{
    // Callers still waiting learn at once that nothing more happens.
    if (m_running)
        m_running->request.outcome->decide(false);
    for (const WriteRequest& request : m_queue)
        request.outcome->decide(false);
}

void Writer::enqueue(const WriteRequest& request)
{
    m_queue.push_back(request);
    startNext();
}

void Writer::startNext()
{
    // Loops because a request that was abandoned or could not begin leaves m_running empty. The
    // first one that begins stops the loop, and end comes back here for the rest.
    while (!m_running && !m_queue.empty()) {
        const WriteRequest request = m_queue.front();
        m_queue.pop_front();
        // A caller that stopped waiting before its write's turn: nothing is
        // written for it.
        if (!request.outcome->abandoned() && !begin(request))
            request.outcome->decide(false);
    }
}

bool Writer::begin(const WriteRequest& request)
{
    const ModemView view = m_modems->view();
    auto running = std::make_unique<Running>();
    running->request = request;
    if (!view.present) {
        qCWarning(lcSdk, "device library: %s failed: no modem", request.what);
        return false;
    }
    if (!request.plan(view.properties, &running->plan))
        return false;
    const QVariantMap modem = view.properties.modem();
    QList<unsigned int> supportedBands;
    running->path = view.properties.path;
    readModeSet(modem.value(QStringLiteral("CurrentModes")), &running->modesBefore);
    readUintList(modem, "CurrentBands", &running->bandsBefore);
    readUintList(modem, "SupportedBands", &supportedBands);
    running->table = bandTableOf(supportedBands);
    // The steps below read m_running, so it is set before the first of them. The false returns
    // above leave it empty, and startNext decides those outcomes.
    m_running = std::move(running);
    if (m_running->plan.changeCapabilities)
        changeCapabilities();
    else
        setModes();
    return true;
}

void Writer::changeCapabilities()
{
    MmModemProxy proxy(QLatin1String(kService), m_running->path, m_bus);
    // Waited for within the caller's time only: the modem restarts for new
    // capabilities, and one that restarts later is read when it is back.
    proxy.setTimeout(remainingMs(m_running->request.callerDeadline));
    // The copy is told before the call is sent: the modem may leave the bus before its answer
    // arrives, and that must count as the expected change.
    m_modems->expectModeChange();
    send("SetCurrentCapabilities", proxy.SetCurrentCapabilities(m_running->plan.capabilities),
         [this](const QDBusMessage& reply) {
             // A change accepted after the caller gave up takes the same way as a failed one. The
             // result of the read is not used: the write ends as failed either way, with the copy
             // refreshed if the read worked.
             if (answered(reply) && m_running->request.outcome->decide(true)) {
                 end(true);
                 return;
             }
             // A restart now is the modem's own doing: the page sees it
             // leave and come back.
             m_modems->cancelModeChange();
             reRead([this](bool) { end(false); });
         });
}

void Writer::setModes()
{
    // A step with nothing to change passes straight on to the next, so a plan without any change
    // still ends in confirm and counts as written.
    Running& running = *m_running;
    if (!running.plan.changeModes) {
        setBands();
        return;
    }
    running.modesSent = true;
    MmModemProxy proxy(QLatin1String(kService), running.path, m_bus);
    proxy.setTimeout(remainingMs(running.request.answerDeadline));
    send("SetCurrentModes", proxy.SetCurrentModes(toModes(running.plan.modes)),
         [this](const QDBusMessage& reply) { answered(reply) ? setBands() : putBack(); });
}

void Writer::setBands()
{
    Running& running = *m_running;
    if (!running.plan.changeBands) {
        confirm();
        return;
    }
    running.bandsSent = true;
    MmModemProxy proxy(QLatin1String(kService), running.path, m_bus);
    proxy.setTimeout(remainingMs(running.request.answerDeadline));
    send("SetCurrentBands", proxy.SetCurrentBands(running.plan.bands),
         [this](const QDBusMessage& reply) { answered(reply) ? confirm() : putBack(); });
}

// Written: the modem is read again (the service may announce the new values
// after its answer), so that the caller's read-back is what the modem took.
void Writer::confirm()
{
    // From here on a modem that leaves counts as written, because modemsChanged looks at this
    // flag. For the same reason the result of the read is ignored: the modem has accepted every
    // call.
    m_running->confirming = true;
    reRead([this](bool) {
        if (m_running->request.outcome->decide(true)) {
            end(true);
            return;
        }
        qCWarning(lcSdk, "device library: the modem took %s after its caller stopped waiting; it is put back",
                  m_running->request.what);
        // Cleared so that a modem that leaves while it is being put back ends the write as failed.
        m_running->confirming = false;
        putBack();
    });
}

// What the modem took of a failed write goes back as it was; a modem that
// cannot be read gets back everything that was sent to it.
void Writer::putBack()
{
    reRead([this](bool read) { putBackModes(read); });
}

void Writer::putBackModes(bool read)
{
    // Only a successful read can show that nothing changed. With the same preference, modes of 0x6
    // before and 0xc now send 0x6 back, while 0x6 now sends nothing. The bands follow in any case,
    // even when this call fails.
    const Running& running = *m_running;
    ModeSet now;
    const bool unchanged =
        read && readModeSet(modem().value(QStringLiteral("CurrentModes")), &now) && now == running.modesBefore;
    if (!running.modesSent || unchanged) {
        putBackBands(read);
        return;
    }
    MmModemProxy proxy(QLatin1String(kService), running.path, m_bus);
    proxy.setTimeout(kPutBackCallMs);
    send("putting the modes back", proxy.SetCurrentModes(toModes(running.modesBefore)),
         [this, read](const QDBusMessage&) { putBackBands(read); });
}

void Writer::putBackBands(bool read)
{
    // Bands are compared through the table built in begin. Either way the modem is read once more
    // before report, which judges by the copy.
    const Running& running = *m_running;
    QList<unsigned int> now;
    const bool unchanged =
        read && readUintList(modem(), "CurrentBands", &now) && sameBands(running.table, now, running.bandsBefore);
    if (!running.bandsSent || unchanged) {
        reRead([this](bool) { report(); });
        return;
    }
    MmModemProxy proxy(QLatin1String(kService), running.path, m_bus);
    proxy.setTimeout(kPutBackCallMs);
    send("putting the bands back", proxy.SetCurrentBands(bandsToWrite(running.table, running.bandsBefore)),
         [this](const QDBusMessage&) { reRead([this](bool) { report(); }); });
}

// The caller learns only that the write failed: the log says whether the
// modem has what it had, and otherwise what it has.
void Writer::report()
{
    const Running& running = *m_running;
    const QVariantMap now = modem();
    ModeSet modes;
    QList<unsigned int> bands;
    // A part that was not sent counts as back. When another modem is selected by now, modem() is
    // empty and a part that was sent counts as kept.
    const bool modesBack =
        !running.modesSent
        || (readModeSet(now.value(QStringLiteral("CurrentModes")), &modes) && modes == running.modesBefore);
    const bool bandsBack =
        !running.bandsSent
        || (readUintList(now, "CurrentBands", &bands) && sameBands(running.table, bands, running.bandsBefore));
    if (modesBack && bandsBack)
        qCWarning(lcSdk, "device library: the failed %s was put back", running.request.what);
    else
        qCWarning(lcSdk, "device library: the modem keeps part of the failed %s: it has %s; %s", running.request.what,
                  qPrintable(modesText(now)), qPrintable(bandsText(now)));
    end(false);
}

void Writer::end(bool written)
{
    // The outcome is decided while m_running still holds it, and m_running is emptied before
    // startNext, which takes nothing while a write runs. References into m_running are invalid
    // after this.
    if (m_running)
        m_running->request.outcome->decide(written);
    m_running.reset();
    startNext();
}

void Writer::modemsChanged()
{
    // A capability change makes the modem leave, so its departure must not fail that write; the
    // answer or the timeout ends it.
    if (!m_running || m_running->plan.changeCapabilities || modemHere())
        return;
    dropPendingCall();
    // A write the modem took before it went stands; any other has nothing
    // left to be put back on.
    if (m_running->confirming) {
        end(true);
        return;
    }
    qCWarning(lcSdk, "device library: %s failed: the modem went away (%s)", m_pendingWhat, m_running->request.what);
    end(false);
}

void Writer::send(const char* what, const QDBusPendingCall& call, const Answer& answer)
{
    // Only the pointer is kept, for the log in modemsChanged, so `what` must outlive the call; the
    // string literals passed here do. One call is pending at a time.
    m_pendingWhat = what;
    m_pending = new QDBusPendingCallWatcher(call, this);
    connect(
        m_pending, &QDBusPendingCallWatcher::finished, this, [this, what, answer](QDBusPendingCallWatcher* watcher) {
            watcher->deleteLater();
            // Cleared before `answer` runs, because that may send the next call and store its
            // watcher here. The watcher is still emitting its signal, hence deleteLater.
            m_pending = nullptr;
            const QDBusMessage reply = watcher->reply();
            if (!answered(reply))
                qCWarning(lcSdk, "device library: %s failed: %s", what, qPrintable(dbusErrorText(watcher->error())));
            answer(reply);
        });
}

void Writer::dropPendingCall()
{
    if (!m_pending)
        return;
    // The service may still carry out the call; only its answer is no longer heard. A late one
    // would otherwise run its step after end has emptied m_running or filled it with the next
    // write.
    m_pending->disconnect(this);
    m_pending->deleteLater();
    m_pending = nullptr;
}

void Writer::reRead(const std::function<void(bool read)>& next)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), m_running->path,
                                                       QLatin1String(kProperties), QStringLiteral("GetAll"));
    call << QLatin1String(kModemInterface);
    send("reading the modem again", m_bus.asyncCall(call, kPutBackCallMs), [this, next](const QDBusMessage& reply) {
        const QVariantMap properties = answered(reply) ? plainValue(reply.arguments().value(0)).toMap() : QVariantMap();
        // An answer that arrives after the modem has gone must not write its path into the copy
        // again. `next` runs in both cases, so the chain goes on after a failed read.
        const bool read = !properties.isEmpty() && modemHere();
        if (read)
            m_modems->updateModem(m_running->path, [&](ModemProperties& modem) {
                modem.interfaces.insert(QLatin1String(kModemInterface), properties);
            });
        next(read);
    });
}

bool Writer::modemHere() const
{
    // A modem that is still in the copy but no longer selected counts as gone too.
    return m_modems->selectedPath() == m_running->path && m_modems->hasModem(m_running->path);
}

QVariantMap Writer::modem() const
{
    // Empty when another modem is selected, so one modem's values are not compared with those of
    // another.
    const ModemView view = m_modems->view();
    return view.properties.path == m_running->path ? view.properties.modem() : QVariantMap();
}
}
