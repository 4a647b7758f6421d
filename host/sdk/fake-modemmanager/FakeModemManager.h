// A stand-in of the modem service on D-Bus, backed by the simulated card
// (host/sdk/sim, linked in): the service's bus name, object manager, modem,
// SIM and bearer objects with their properties and PropertiesChanged, and
// the methods the card model can carry out. A control object on its own connection and
// name (FakeControl.h) lets tests inject faults, unplug the modem, restart
// the service and feed malformed answers.
#ifndef FAKE_MODEM_MANAGER_H
#define FAKE_MODEM_MANAGER_H

#include "DBusInterfaceDescription.h"
#include "ModemManagerDBusTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

class FakeModemManager : public QObject
{
    Q_OBJECT

public:
    explicit FakeModemManager(QObject* parent = nullptr);
    ~FakeModemManager() override;

    // Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS), exports the
    // objects and takes the service's name.
    bool joinBus();
    // Drops the connection: the name goes, callers waiting for an answer get
    // the bus's NoReply error. Returns after `returnAfterMs` (0: only when
    // joinBus is called).
    void leaveBus(uint returnAfterMs);
    bool isOnBus() const { return m_onBus; }

    // Re-reads the card and announces what changed.
    void refresh();
    // The modem disappears and comes back under the next path after the
    // re-creation delay, as after a capability change.
    void recreateModem();
    void setRecreateDelay(uint milliseconds) { m_recreateDelayMs = milliseconds; }
    QString modemPath() const;

    // Robustness knobs.
    void overrideProperty(const QString& interface, const QString& property, const QVariant& value);
    void removeProperty(const QString& interface, const QString& property);
    void clearOverrides();
    void failMethod(const QString& member, const QString& errorName, const QString& message, int count);
    void vanishOnCall(const QString& member, uint returnAfterMs);
    void answerLate(const QString& member, uint afterMs) { m_late.insert(member, afterMs); }
    void applyThenFail(const QString& member, int count);
    void unplugOnCall(const QString& member, uint afterMs) { m_unplug.insert(member, afterMs); }
    void stopOnCall(const QString& member) { m_stop.insert(member); }
    void passNext(const QString& member, uint count) { m_pass.insert(member, count); }
    void setScanResults(const MmVariantMapList& results);
    void clearScanResults();
    uint methodCallCount(const QString& member) const { return m_calls.value(member); }
    QVariantList lastArguments(const QString& member) const { return m_lastArguments.value(member); }

    // Library events (posted from the card's event thread).
    void onCardEvent(int event, const QByteArray& payload);

private:
    class Tree;
    friend class Tree;
    struct Failure
    {
        QString errorName;
        QString message;
        int count = 0;
    };

    bool handleMessage(const QDBusMessage& message);
    QString introspect(const QString& path) const;
    void handleProperties(const QDBusMessage& message);
    void handleModemCall(const QDBusMessage& message);
    void setRadio(const QDBusMessage& message, bool on);
    void setCurrentModes(const QDBusMessage& message, MmModes modes);
    void setCurrentBands(const QDBusMessage& message, const MmUintList& bands);
    void setCurrentCapabilities(const QDBusMessage& message, uint capabilities);
    void handleModem3gppCall(const QDBusMessage& message);
    void reply(const QDBusMessage& message, const QVariantList& arguments = {});
    void replyError(const QDBusMessage& message, const QString& name, const QString& text);
    bool consumeInjectedFault(const QDBusMessage& message);
    bool consumeApplyThenFail(const QString& member);
    void handleCall(const QDBusMessage& message);
    void handleCallThenFail(const QDBusMessage& message);

    void startScan(const QDBusMessage& message);
    void finishScan(const MmVariantMapList& results, bool ok);
    void startRegister(const QDBusMessage& message, const QString& code);
    void finishRegister();
    bool writeConfiguration(const QString& orderCode, unsigned long long band, unsigned long long lteBand);

    // path -> interface -> properties, as they are to be exported now.
    QMap<QString, MmInterfaceProperties> buildObjects() const;
    void applyOverrides(const QString& interface, QVariantMap& properties) const;
    void announce(const QMap<QString, MmInterfaceProperties>& objects);
    void announceChanges(const QString& path, const MmInterfaceProperties& before, const MmInterfaceProperties& now);
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments);

    QString m_connectionName;
    bool m_onBus = false;
    Tree* m_tree = nullptr;
    QMap<QString, MmInterfaceProperties> m_objects;
    DBusInterfaceDescriptions m_interfaces;     // the installed files of the implemented interfaces
    QMap<QString, QSet<QString>> m_implemented; // interface -> methods and signals the fake handles

    int m_modemIndex = 0;
    bool m_modemHidden = false; // between removal and return of a re-created modem
    uint m_recreateDelayMs = 500;
    QTimer m_returnTimer;

    QMap<QString, QMap<QString, QVariant>> m_overrides;
    QSet<QString> m_removed; // "interface.property"
    QMap<QString, Failure> m_failures;
    QMap<QString, uint> m_vanish;
    QMap<QString, uint> m_late;         // member -> delay of the next call's handling
    QMap<QString, int> m_applyThenFail; // member -> calls left (-1 all)
    QMap<QString, uint> m_unplug;       // member -> delay of the unplugging
    QSet<QString> m_stop;
    QMap<QString, uint> m_pass; // member -> calls handled whatever the knobs say
    bool m_failing = false;     // the call being handled is answered with an error
    QMap<QString, uint> m_calls;
    QMap<QString, QVariantList> m_lastArguments;
    bool m_scanOverride = false;
    MmVariantMapList m_scanResults;

    QList<QDBusMessage> m_pendingScans;
    QTimer m_scanTimeout;
    QList<QDBusMessage> m_pendingRegisters;
    QString m_requestedCode;
    QTimer m_registerTimeout;
};

#endif
