// The operator-name table, read from the mobile-broadband provider database:
//   <serviceproviders><country code="..."><provider [primary="true"]>
//     <name>...</name><gsm><network-id mcc="..." mnc="..."/></gsm>
//   </provider></country></serviceproviders>
// Where several providers list one network the primary one wins, else the
// first. External entities are never resolved; oversized files are refused.
#include "StatusBarOpListParse.h"
#include "CoreLog.h"

#include <QFile>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>
#include <QXmlStreamReader>

#include <cstdio>

#include <sys/stat.h>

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

// The database's bytes, read without Qt's I/O classes: being objects, they
// would attach a Qt thread object to the reading thread that can outlive
// it. False with the warning's text in `problem` when unreadable or larger
// than the limit.
bool readDatabase(const QString& path, QByteArray* content, QString* problem)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        *problem = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    struct stat status;
    bool fits = fstat(fileno(file), &status) == 0 && status.st_size <= kMaxDatabaseSize;
    char chunk[64 * 1024];
    std::size_t read = 0;
    while (fits && (read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content->append(chunk, int(read));
        fits = content->size() <= kMaxDatabaseSize;
    }
    std::fclose(file);
    if (!fits)
        *problem = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxDatabaseSize);
    return fits;
}

class DatabaseReader
{
public:
    explicit DatabaseReader(const QByteArray& content) : m_xml(content) {}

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
    // The database is named now, in the caller's environment, and read on a
    // thread of its own: it takes several milliseconds, too long for the
    // GUI thread of the first page open.
    const QString path = defaultDatabase();
    m_firstReading = std::async(std::launch::async, [this, path] { store(path); }).share();
}

StatusBarOpListParse* StatusBarOpListParse::GetInstance()
{
    static StatusBarOpListParse instance;
    return &instance;
}

void StatusBarOpListParse::waitForFirstReading() const
{
    m_firstReading.wait();
}

_ST_MCCMNC_ITEM StatusBarOpListParse::GetOperatorData(QString mcc, QString mnc)
{
    waitForFirstReading();
    QReadLocker lock(&tableLock());
    return m_items.value(networkKey(mcc, mnc));
}

int StatusBarOpListParse::Count() const
{
    waitForFirstReading();
    QReadLocker lock(&tableLock());
    return m_items.size();
}

bool StatusBarOpListParse::Load(const QString& path)
{
    waitForFirstReading();
    return store(path);
}

bool StatusBarOpListParse::store(const QString& path)
{
    QHash<QString, _ST_MCCMNC_ITEM> items;
    QByteArray content;
    QString problem;
    bool loaded = readDatabase(path, &content, &problem);
    if (!loaded) {
        qCWarning(lcCore, "StatusBarOpListParse: %s", qPrintable(problem));
    } else {
        QHash<QString, Entry> entries;
        DatabaseReader reader(content);
        loaded = reader.read(entries);
        if (loaded) {
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
                items.insert(it.key(), it->item);
        } else {
            qCWarning(lcCore, "StatusBarOpListParse: %s is not readable: %s", qPrintable(path),
                      qPrintable(reader.error()));
        }
    }
    QWriteLocker lock(&tableLock());
    m_items = items;
    return loaded;
}
