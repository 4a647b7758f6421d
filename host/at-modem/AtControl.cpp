/*
 * Lets other processes steer the simulated modem over D-Bus. joinBus() exports the slots, which
 * mostly pass the call on to the AtModem, for what it received and how it answers, or to the
 * AtPort, for the connection.
 */
#include "AtControl.h"

#include "AtLog.h"
#include "AtModem.h"
#include "AtPort.h"

#include <QCoreApplication>
#include <QDBusConnection>

// Both pointers are only borrowed and never deleted here, so the modem and the port must outlive
// this object.
AtControl::AtControl(AtModem* modem, AtPort* port, QObject* parent) : QObject(parent), m_modem(modem), m_port(port) {}

bool AtControl::joinBus(const QString& name)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // The object is registered before the name is claimed, so a client that waits for the name can
    // call it at once. If registering the object fails, the name is not requested.
    return bus.registerObject(QStringLiteral("/local/connmgr/AtModem"), this, QDBusConnection::ExportAllSlots)
           && bus.registerService(name);
}

QStringList AtControl::Received()
{
    return m_modem->received();
}

void AtControl::ClearReceived()
{
    m_modem->clearReceived();
}

void AtControl::FailNext(const QString& prefix, const QString& answer, int count)
{
    m_modem->failNext(prefix, answer, count);
}

void AtControl::SetDelays(int searchMs, int registerMs)
{
    m_modem->setDelays(searchMs, registerMs);
}

// "ws46", "bands", "registered" or "power": what the modem holds now.
QString AtControl::State(const QString& key)
{
    if (key == QLatin1String("ws46"))
        return QString::number(m_modem->ws46());
    if (key == QLatin1String("bands"))
        return m_modem->bandSetting();
    if (key == QLatin1String("registered"))
        return m_modem->registeredCode();
    if (key == QLatin1String("power"))
        return QString::number(m_modem->power());
    // An unknown key gives an empty string rather than a D-Bus error.
    return QString();
}

void AtControl::DropPort()
{
    m_port->drop();
}

bool AtControl::RestorePort()
{
    QString error;
    if (m_port->listen(&error))
        return true;
    // The caller gets only false over the bus; the reason goes to the log.
    qCWarning(lcAtModem, "sim-at-modem: %s", qPrintable(error));
    return false;
}

bool AtControl::IsConnected()
{
    return m_port->isConnected();
}

void AtControl::Quit()
{
    QCoreApplication::quit();
}
