// The test-only control interface of the fake modem service, on its own
// connection under the name local.connmgr.FakeModemManager, object
// /local/connmgr/FakeModemManager. host/sdk/README.md lists its methods.
#ifndef FAKE_CONTROL_H
#define FAKE_CONTROL_H

#include "ModemManagerDBusTypes.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QString>

class FakeModemManager;

// Its public slots are the D-Bus methods: the object is exported with all slots, so renaming one
// or changing its parameters changes the interface tests call. QDBusContext provides
// sendErrorReply(), which works only while a D-Bus call is being handled.
class FakeControl : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "local.connmgr.FakeModemManager")

public:
    explicit FakeControl(FakeModemManager* fake, QObject* parent = nullptr);
    // Returns false if the bus cannot be reached or the object or name cannot be registered.
    bool joinBus();

public slots:
    // The simulated card.
    bool LoadProfile(const QString& nameOrPath);
    QString GetState(const QString& key);
    // Takes one JSON value, such as 5, "text" or [1, 0].
    void SetState(const QString& key, const QString& json);
    void FailNext(const QString& function, int count);
    int CallCount(const QString& function);
    void Plug(bool present);
    void Replug(uint times);

    // The service.
    void LeaveBus(uint returnAfterMs);
    // Answers with an error if the service cannot join.
    void ReturnToBus();
    void RecreateModem();
    void SetRecreateDelay(uint milliseconds);
    // Gives "/" while no modem is exported.
    QDBusObjectPath ModemPath();
    uint MethodCallCount(const QString& member);
    QVariantList LastArguments(const QString& member);

    // Malformed and refused answers.
    void OverrideProperty(const QString& interface, const QString& property, const QDBusVariant& value);
    void RemoveProperty(const QString& interface, const QString& property);
    void ClearOverrides();
    // A count of 0 withdraws the plan, a negative one fails each call until it is withdrawn.
    void FailMethod(const QString& member, const QString& errorName, const QString& message, int count);
    void VanishOnCall(const QString& member, uint returnAfterMs);
    void AnswerLate(const QString& member, uint afterMs);
    void ApplyThenFail(const QString& member, int count);
    void UnplugOnCall(const QString& member, uint afterMs);
    void StopOnCall(const QString& member);
    void PassNext(const QString& member, uint count);
    void SetScanResults(const MmVariantMapList& results);
    void ClearScanResults();

    void Quit();

private:
    // Not owned and used without a null check, so it must outlive this object.
    FakeModemManager* m_fake;
};

#endif
