// The library's writes on the backend's thread. Each is a short sequence of
// ModemManager calls (SetCurrentCapabilities, or SetCurrentModes and then
// SetCurrentBands) made without blocking the thread, so that the modem
// leaving or the service going ends it at once; writes run one at a time,
// in the order the callers made them.
//
// A write that fails is put back: the modem is read again, what it took of
// the modes and bands is written back as it was, and the modem is read once
// more, so that the library's next reads answer what it has. A modem may
// answer after its caller stopped waiting: the write then ends all the same
// and is put back, since its caller was told that it failed.
#ifndef MM_WRITER_H
#define MM_WRITER_H

#include "MmMapping.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QDBusPendingCall;
class QDBusPendingCallWatcher;

namespace MmInternal
{
class ModemCopy;

// What one write asks of the modem, worked out from the property copy when
// its turn comes.
struct WritePlan
{
    bool changeCapabilities = false;
    unsigned int capabilities = 0;
    bool changeModes = false;
    ModeSet modes;
    bool changeBands = false;
    QList<unsigned int> bands;
};
using WritePlanner = std::function<bool(const ModemProperties&, WritePlan*)>;

// The plans of the library's two writes; false, with a log line, when the
// modem cannot take what is asked.
bool planConfiguration(const ModemProperties& modem, const _KORV_ST_NETCONFIGURATIONEX& config, WritePlan* plan);
bool planCdmaMode(const ModemProperties& modem, _KORV_EN_CDMAPREFMODE mode, WritePlan* plan);

// The answer of one write, handed from the backend's thread to the caller
// that waits for it.
class WriteOutcome
{
public:
    // The answer, given once; false when the caller stopped waiting first.
    bool decide(bool written);
    bool abandoned();
    // Waits for the answer until `deadline`; when the time passes first the
    // caller stops waiting and the write counts as failed.
    bool wait(const char* what, int timeoutMs, QDeadlineTimer deadline);

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_decided = false;
    bool m_written = false;
    bool m_abandoned = false;
};

struct WriteRequest
{
    const char* what = "";
    WritePlanner plan;
    std::shared_ptr<WriteOutcome> outcome;
    QDeadlineTimer callerDeadline; // the caller waits until then
    QDeadlineTimer answerDeadline; // the write's own calls may be answered until then
};

class Writer : public QObject
{
    Q_OBJECT

public:
    explicit Writer(ModemCopy* modems, QObject* parent = nullptr);
    ~Writer() override;
    void setBus(const QDBusConnection& bus) { m_bus = bus; }
    void enqueue(const WriteRequest& request);
    // The modems changed: a write whose modem has gone ends at once (but
    // for a capability change, for which the modem restarts).
    void modemsChanged();

private:
    struct Running;
    using Answer = std::function<void(const QDBusMessage& reply)>;

    void startNext();
    bool begin(const WriteRequest& request);
    void changeCapabilities();
    void setModes();
    void setBands();
    void confirm();
    void putBack();
    void putBackModes(bool read);
    void putBackBands(bool read);
    void report();
    void end(bool written);
    void send(const char* what, const QDBusPendingCall& call, const Answer& answer);
    void reRead(const std::function<void(bool read)>& next);
    void dropPendingCall();
    bool modemHere() const;
    QVariantMap modem() const;

    ModemCopy* m_modems;
    QDBusConnection m_bus;
    std::deque<WriteRequest> m_queue;
    std::unique_ptr<Running> m_running;
    QDBusPendingCallWatcher* m_pending = nullptr;
    const char* m_pendingWhat = "";
};
}

#endif
