// The host's operator-name table, read from the mobile-broadband provider
// database (serviceproviders.xml).
#ifndef HOST_STATUSBAR_OPLIST_PARSE_H
#define HOST_STATUSBAR_OPLIST_PARSE_H

#include <QHash>
#include <QString>

#include <future>

struct _ST_MCCMNC_ITEM
{
    QString strOperatorName;
    QString strShortName;
    QString strCountry;
    QString strMccMnc;
};

class StatusBarOpListParse
{
public:
    // The table. The first call starts reading the database
    // ($CONNMGR_PROVIDER_DB, else Debian's
    // /usr/share/mobile-broadband-provider-info/serviceproviders.xml) on a
    // thread of its own and returns at once; the host core library makes
    // that call when it is first used, so the reading is done before a name
    // is asked in the usual case.
    static StatusBarOpListParse* GetInstance();
    // Empty item when the network is unknown. Waits for the first reading.
    _ST_MCCMNC_ITEM GetOperatorData(QString mcc, QString mnc);

    // Re-reads the table from `path`, after the first reading.
    bool Load(const QString& path);
    // Waits for the first reading.
    int Count() const;

private:
    StatusBarOpListParse();
    void waitForFirstReading() const;
    bool store(const QString& path);

    QHash<QString, _ST_MCCMNC_ITEM> m_items;
    std::shared_future<void> m_firstReading;
};

#endif
