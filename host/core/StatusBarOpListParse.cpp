// The operator-name table, read from the mobile-broadband provider database:
//   <serviceproviders><country code="..."><provider [primary="true"]>
//     <name>...</name><gsm><network-id mcc="..." mnc="..."/></gsm>
//   </provider></country></serviceproviders>
// Where several providers list one network the primary one wins, else the
// first. External entities are never resolved; oversized files are refused.
#include "StatusBarOpListParse.h"

#include <QFile>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>
#include <QXmlStreamReader>

namespace
{
const qint64 kMaxDatabaseSize = 32 * 1024 * 1024;
const char kDefaultDatabase[] = "/usr/share/mobile-broadband-provider-info/serviceproviders.xml";

// Library callbacks look names up from their own threads.
QReadWriteLock& tableLock()
{
    static QReadWriteLock lock;
    return lock;
}

QString defaultDatabase()
{
    const QString path = qEnvironmentVariable("CONNMGR_PROVIDER_DB");
    return path.isEmpty() ? QString::fromLatin1(kDefaultDatabase) : path;
}

// Table key of a network: MCC and MNC kept apart, so "0010"+"1" is not "001"+"01".
QString networkKey(const QString& mcc, const QString& mnc)
{
    return mcc.trimmed() + QLatin1Char(':') + mnc.trimmed();
}

struct Network
{
    QString mcc;
    QString mnc;
};

struct Provider
{
    QString name;
    bool primary = false;
    QList<Network> networks;
};

struct Entry
{
    _ST_MCCMNC_ITEM item;
    bool primary = false;
};

class DatabaseReader
{
public:
    explicit DatabaseReader(QIODevice* device) : m_xml(device) {}

    bool read(QHash<QString, Entry>& entries)
    {
        QString country;
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (m_xml.name() == QLatin1String("country"))
                country = m_xml.attributes().value(QLatin1String("code")).toString();
            else if (m_xml.name() == QLatin1String("provider"))
                addProvider(readProvider(), country, entries);
        }
        if (m_xml.hasError())
            m_error = m_xml.errorString() + QStringLiteral(" at line ") + QString::number(m_xml.lineNumber());
        return !m_xml.hasError();
    }

    QString error() const { return m_error; }

private:
    Provider readProvider()
    {
        Provider provider;
        provider.primary = m_xml.attributes().value(QLatin1String("primary")) == QLatin1String("true");
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("name") && provider.name.isEmpty())
                provider.name = m_xml.readElementText().trimmed();
            else if (m_xml.name() == QLatin1String("gsm"))
                readGsm(provider);
            else
                m_xml.skipCurrentElement();
        }
        return provider;
    }

    void readGsm(Provider& provider)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("network-id")) {
                const QXmlStreamAttributes attributes = m_xml.attributes();
                const QString mcc = attributes.value(QLatin1String("mcc")).toString().trimmed();
                const QString mnc = attributes.value(QLatin1String("mnc")).toString().trimmed();
                if (!mcc.isEmpty() && !mnc.isEmpty())
                    provider.networks.append({mcc, mnc});
            }
            m_xml.skipCurrentElement();
        }
    }

    static void addProvider(const Provider& provider, const QString& country, QHash<QString, Entry>& entries)
    {
        if (provider.name.isEmpty())
            return;
        for (const Network& network : provider.networks) {
            const QString key = networkKey(network.mcc, network.mnc);
            const auto existing = entries.constFind(key);
            if (existing != entries.constEnd() && (existing->primary || !provider.primary))
                continue;
            Entry entry;
            entry.item = {provider.name, provider.name, country, network.mcc + network.mnc};
            entry.primary = provider.primary;
            entries.insert(key, entry);
        }
    }

    QXmlStreamReader m_xml;
    QString m_error;
};
}

StatusBarOpListParse::StatusBarOpListParse()
{
    Load(defaultDatabase());
}

StatusBarOpListParse* StatusBarOpListParse::GetInstance()
{
    static StatusBarOpListParse instance;
    return &instance;
}

_ST_MCCMNC_ITEM StatusBarOpListParse::GetOperatorData(QString mcc, QString mnc)
{
    QReadLocker lock(&tableLock());
    return m_items.value(networkKey(mcc, mnc));
}

int StatusBarOpListParse::Count() const
{
    QReadLocker lock(&tableLock());
    return m_items.size();
}

bool StatusBarOpListParse::Load(const QString& path)
{
    QHash<QString, _ST_MCCMNC_ITEM> items;
    QFile file(path);
    bool loaded = false;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("StatusBarOpListParse: cannot open %s", qPrintable(path));
    } else if (file.size() > kMaxDatabaseSize) {
        qWarning("StatusBarOpListParse: %s is larger than %lld bytes", qPrintable(path), kMaxDatabaseSize);
    } else {
        QHash<QString, Entry> entries;
        DatabaseReader reader(&file);
        loaded = reader.read(entries);
        if (loaded) {
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
                items.insert(it.key(), it->item);
        } else {
            qWarning("StatusBarOpListParse: %s is not readable: %s", qPrintable(path), qPrintable(reader.error()));
        }
    }
    QWriteLocker lock(&tableLock());
    m_items = items;
    return loaded;
}
