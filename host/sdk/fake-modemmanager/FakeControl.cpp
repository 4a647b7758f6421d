/*
 * Lets a test steer the simulated card and the service object over D-Bus. Slots about the card go
 * to SimCard, slots about the service go to FakeModemManager. After changing the card's profile,
 * state or presence a slot calls refresh(), so the service announces the change on its own
 * connection.
 */
#include "FakeControl.h"

#include "FakeModemManager.h"
#include "KorvSimControl.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace
{
// A connection name of its own: when the service closes its connection to leave the bus, this one
// stays open and can call it back.
const char kConnection[] = "fake-modem-service-control";
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
}

FakeControl::FakeControl(FakeModemManager* fake, QObject* parent) : QObject(parent), m_fake(fake) {}

bool FakeControl::joinBus()
{
    // The object is registered before the name is claimed, so a test that waits for the name finds
    // the slots ready. The chain stops at the first step that fails.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, QLatin1String(kConnection));
    return bus.isConnected()
           && bus.registerObject(QStringLiteral("/local/connmgr/FakeModemManager"), this,
                                 QDBusConnection::ExportAllSlots)
           && bus.registerService(QStringLiteral("local.connmgr.FakeModemManager"));
}

bool FakeControl::LoadProfile(const QString& nameOrPath)
{
    // Refreshed whether or not the profile loaded; the caller learns the result from the return
    // value.
    const bool ok = SimCard::loadProfile(nameOrPath);
    m_fake->refresh();
    return ok;
}

// State values travel as JSON text, the profiles' own notation.
QString FakeControl::GetState(const QString& key)
{
    // A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped in an
    // array and the brackets are cut off again: 5 becomes [5], then 5.
    const QJsonValue value = QJsonValue::fromVariant(SimCard::get(key));
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

void FakeControl::SetState(const QString& key, const QString& json)
{
    QJsonParseError error;
    // The same wrapping in reverse. The size check refuses input that only parses because of the
    // brackets: "1, 2" gives two elements and an empty text gives none.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        sendErrorReply(kInvalidArgs, QStringLiteral("Not a JSON value: %1").arg(json));
        return;
    }
    // sendErrorReply() replaces the normal empty answer of the slot, so each refusal returns right
    // after it.
    if (!SimCard::set(key, document.array().at(0).toVariant())) {
        sendErrorReply(kInvalidArgs, QStringLiteral("The card refused %1 = %2").arg(key, json));
        return;
    }
    m_fake->refresh();
}

void FakeControl::FailNext(const QString& function, int count)
{
    SimCard::failNext(function, count);
}

int FakeControl::CallCount(const QString& function)
{
    return SimCard::callCount(function);
}

void FakeControl::Plug(bool present)
{
    SimCard::plug(present);
    m_fake->refresh();
}

void FakeControl::Replug(uint times)
{
    // Plug() refreshes on both steps, so each round removes the modem from the bus and adds it
    // again. With 0 nothing happens.
    for (uint i = 0; i < times; ++i) {
        Plug(false);
        Plug(true);
    }
}

void FakeControl::LeaveBus(uint returnAfterMs)
{
    m_fake->leaveBus(returnAfterMs);
}

void FakeControl::ReturnToBus()
{
    // Joining while already on the bus counts as success and gives no error.
    if (!m_fake->joinBus())
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("Could not rejoin the bus"));
}

void FakeControl::RecreateModem()
{
    m_fake->recreateModem();
}

void FakeControl::SetRecreateDelay(uint milliseconds)
{
    m_fake->setRecreateDelay(milliseconds);
}

QDBusObjectPath FakeControl::ModemPath()
{
    // An empty string is not a valid object path, so "/" stands for no modem.
    const QString path = m_fake->modemPath();
    return QDBusObjectPath(path.isEmpty() ? QStringLiteral("/") : path);
}

uint FakeControl::MethodCallCount(const QString& member)
{
    return m_fake->methodCallCount(member);
}

QVariantList FakeControl::LastArguments(const QString& member)
{
    return m_fake->lastArguments(member);
}

void FakeControl::OverrideProperty(const QString& interface, const QString& property, const QDBusVariant& value)
{
    // The argument arrives wrapped as a D-Bus variant; the value inside it is passed on.
    m_fake->overrideProperty(interface, property, value.variant());
}

void FakeControl::RemoveProperty(const QString& interface, const QString& property)
{
    m_fake->removeProperty(interface, property);
}

void FakeControl::ClearOverrides()
{
    m_fake->clearOverrides();
}

void FakeControl::FailMethod(const QString& member, const QString& errorName, const QString& message, int count)
{
    m_fake->failMethod(member, errorName, message, count);
}

void FakeControl::VanishOnCall(const QString& member, uint returnAfterMs)
{
    m_fake->vanishOnCall(member, returnAfterMs);
}

void FakeControl::AnswerLate(const QString& member, uint afterMs)
{
    m_fake->answerLate(member, afterMs);
}

void FakeControl::ApplyThenFail(const QString& member, int count)
{
    m_fake->applyThenFail(member, count);
}

void FakeControl::UnplugOnCall(const QString& member, uint afterMs)
{
    m_fake->unplugOnCall(member, afterMs);
}

void FakeControl::StopOnCall(const QString& member)
{
    m_fake->stopOnCall(member);
}

void FakeControl::PassNext(const QString& member, uint count)
{
    m_fake->passNext(member, count);
}

void FakeControl::SetScanResults(const MmVariantMapList& results)
{
    m_fake->setScanResults(results);
}

void FakeControl::ClearScanResults()
{
    m_fake->clearScanResults();
}

void FakeControl::Quit()
{
    // Queued, so the slot returns and its answer is sent before the event loop ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
