// The host's operator-name table, read from the mobile-broadband provider
// database (serviceproviders.xml).
#ifndef HOST_STATUSBAR_OPLIST_PARSE_H
#define HOST_STATUSBAR_OPLIST_PARSE_H

#include <QHash>
#include <QString>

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
    static StatusBarOpListParse* GetInstance();
    // Empty item when the network is unknown.
    _ST_MCCMNC_ITEM GetOperatorData(QString mcc, QString mnc);

    // Re-reads the table from `path` ($CONNMGR_PROVIDER_DB, else Debian's
    // /usr/share/mobile-broadband-provider-info/serviceproviders.xml).
    bool Load(const QString& path);
    int Count() const;

private:
    StatusBarOpListParse();
    QHash<QString, _ST_MCCMNC_ITEM> m_items;
};

#endif
