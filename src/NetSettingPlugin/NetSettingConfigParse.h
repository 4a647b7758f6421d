// Reads NetSettingConfig.xml, the customisation of the settings page per card
// model and per operator, into tables.
#ifndef NETSETTING_CONFIG_PARSE_H
#define NETSETTING_CONFIG_PARSE_H

#include "NetSettingConfigHeldList.h"
#include "NetSettingConfigObserver.h"
#include "korv_sdk.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>
#include <QXmlStreamReader>

#include <deque>

// One entry of an item table.
struct ST_ITEM
{
    QString strValue;  // the item's "value" attribute
    QString strLangID; // text key of its label, or empty to show the name
};

// Section level of a table: which section of the file filled it.
enum _EN_CONFIGTYPE
{
    EN_CONFIGTYPE_COMMON = 0,
    EN_CONFIGTYPE_DEVICE = 1,
    EN_CONFIGTYPE_CUSTOMIZE = 2
};

// A card as the device library describes it.
struct ConfigCard
{
    QString deviceName;
    QString customizeName;
    _KORV_EN_PRODUCT_TYPE productType = PRODUCT_TYPE_UNKNOWN;
    bool multiMode = false;
};

class NetSettingConfigParse
{
public:
    static NetSettingConfigParse* GetInstance();
    static void Destroy();

    bool LoadFile(QString fileName);
    // For tools that explain a file: reads the file at `path` for `card`
    // instead of the plugin's file for the connected card, and tells
    // `observer` (may be null) what it decides on the way.
    bool LoadFileFor(const QString& path, const ConfigCard& card, NetSettingConfigObserver* observer);
    QString GetLoadFileName() const { return m_strLoadFileName; }

    QHash<QString, int> GetFunctionsList() const { return *m_pFunctionsList; }
    QHash<QString, int> GetWCDMAFunction() const { return m_WCDMAFunction; }
    QHash<QString, int> GetPageList() const { return *m_pPageList; }
    QHash<QString, int>& GetWCDMAVisiblePage() { return m_WCDMAVisiblePage; }
    QHash<QString, int>& GetCDMAVisiblePage() { return m_CDMAVisiblePage; }
    QHash<QString, int>& GetTDCDMAVisiblePage() { return m_TDCDMAVisiblePage; }
    QHash<QString, int> GetNetSearchList() const { return *m_pNetSearchList; }
    const QMap<QString, ST_ITEM>* GetNetworkAccOrder() const { return m_pOrderItems; }
    const QMap<QString, ST_ITEM>* GetBandList(_EN_CONFIGTYPE* type) const
    {
        if (type)
            *type = m_eBandType;
        return m_pBandItems;
    }
    const QMap<QString, ST_ITEM>* GetLteBandList(_EN_CONFIGTYPE* type) const
    {
        if (type)
            *type = m_eLteBandType;
        return m_pLteBandItems;
    }
    // The one table its reader edits: the network type keeps only the orders
    // the card reports.
    QMap<QString, ST_ITEM>* GetSyscfgexOrderType(_EN_CONFIGTYPE* type)
    {
        if (type)
            *type = m_eLteOrderType;
        return m_pLteOrderItems;
    }
    const QMap<QString, ST_ITEM>* GetCdmaModes() const { return m_pNetSelectItems; }

    // Identity of the device as read by the last LoadFile (for diagnostics
    // and tests).
    QString GetDeviceName() const { return m_strDeviceName; }
    QString GetCustomizeName() const { return m_strCustomizeName; }
    QString GetDescribe() const { return m_strDescribe; }
    _KORV_EN_PRODUCT_TYPE GetProductType() const { return m_eProductType; }
    bool IsMultiModeCard() const { return m_bMultiModeCard; }
    // One of the card's identity reads failed during the last LoadFile, so
    // the tables may be those of another card.
    bool IdentityReadFailed() const { return m_bIdentityReadFailed; }
    _EN_CONFIGTYPE GetOrderType() const { return m_eOrderType; }

private:
    NetSettingConfigParse();
    ~NetSettingConfigParse();
    NetSettingConfigParse(const NetSettingConfigParse&) = delete;
    NetSettingConfigParse& operator=(const NetSettingConfigParse&) = delete;

    bool loadPath(const QString& path, const QString& fileName);
    bool readFile(QXmlStreamReader& reader);
    void logSummary(const QString& path, bool complete) const;
    bool checkError(QXmlStreamReader& reader, QXmlStreamReader::TokenType type);
    bool refused(const QXmlStreamReader& reader, QXmlStreamReader::TokenType type);
    void releaseData();
    template <typename Table>
    NetSettingConfigHeldList<Table>& heldList(std::deque<NetSettingConfigHeldList<Table>>& lists, Table* table);
    void moveHeldLists();
    void dropHeldLists();

    bool readGroupInfo(QXmlStreamReader& reader);
    bool readCommonInfo(QXmlStreamReader& reader);
    bool readDeviceInfo(QXmlStreamReader& reader);
    bool readCustomizeInfo(QXmlStreamReader& reader);
    bool readWCDMAorTDSCDMAInfo(QXmlStreamReader& reader, QString scope);
    bool readCMDAInfo(QXmlStreamReader& reader);
    bool readBandInfo(QXmlStreamReader& reader, QString& scope);
    bool readLteBandInfo(QXmlStreamReader& reader, QString& scope);
    bool readOrderInfo(QXmlStreamReader& reader, QString& scope);
    bool readSyscfgexOrderInfo(QXmlStreamReader& reader, QString& scope);
    bool readItems(QXmlStreamReader& reader, const char* tag);
    bool readVisible(QXmlStreamReader& reader);
    bool readFunctions(QXmlStreamReader& reader);
    bool readNetSearch(QXmlStreamReader& reader);

    // Pieces shared by the readers above.
    enum class Step
    {
        Next,
        Return,
        Fail
    };
    template <typename Visit>
    bool walk(QXmlStreamReader& reader, Visit visit);
    bool readToTag(QXmlStreamReader& reader);
    template <typename VisitModule>
    bool walkModules(QXmlStreamReader& reader, VisitModule visitModule);
    // Steps of readCommonInfo: one module of the common group.
    Step readCommonModuleOfMultiModeCard(QXmlStreamReader& reader, const QString& kind, bool knownKind);
    Step readCommonModuleOfCard(QXmlStreamReader& reader, const QString& kind, bool knownKind);
    void readDeviceIdentity();
    bool readItemList(QXmlStreamReader& reader, const char* tag, _EN_CONFIGTYPE* level, const QString& scope);
    // The tables one integer list fills: the page list and a table per mode
    // of a multi-mode card, at most.
    static constexpr int kMostIntegerTables = 4;
    using IntegerTables = QVarLengthArray<QHash<QString, int>*, kMostIntegerTables>;
    bool readIntegerList(QXmlStreamReader& reader, const char* tag, const IntegerTables& tables);
    QMap<QString, ST_ITEM>* itemTable(const char* tag) const;
    IntegerTables visibleTables();
    IntegerTables functionTables();
    void noteModule(QXmlStreamReader& reader, const char* group, const QString& name, const QString& type,
                    NetSettingConfigObserver::ModuleFate fate);
    void noteSkipped(QXmlStreamReader& reader, const char* where, bool reportKnown);
    void noteSkippedStart(QXmlStreamReader& reader, QStringView name, const char* where, bool reportKnown);

    QString m_strDeviceName;
    QString m_strCustomizeName;
    QString m_strDescribe;
    _KORV_EN_PRODUCT_TYPE m_eProductType;
    QHash<QString, int>* m_pFunctionsList;
    QHash<QString, int>* m_pPageList;
    QMap<QString, ST_ITEM>* m_pOrderItems;
    QMap<QString, ST_ITEM>* m_pBandItems;
    QMap<QString, ST_ITEM>* m_pLteBandItems;
    QMap<QString, ST_ITEM>* m_pLteOrderItems;
    QString m_strCurrentSection;
    QMap<QString, ST_ITEM>* m_pNetSelectItems;
    QHash<QString, int>* m_pNetSearchList;
    QString m_strLoadFileName;
    QString m_strReadingPath;         // the file the current load reads, for its warnings
    qint64 m_acceptedCharacters;      // text (and attribute values, see tokenCharacters) read so far
    bool m_bDocumentTypeSeen = false; // the current load met a document type declaration
    _EN_CONFIGTYPE m_eOrderType;
    _EN_CONFIGTYPE m_eBandType;
    _EN_CONFIGTYPE m_eLteBandType;
    _EN_CONFIGTYPE m_eLteOrderType;
    QHash<QString, int> m_WCDMAVisiblePage;
    bool m_bReadWCDMA;
    QHash<QString, int> m_CDMAVisiblePage;
    bool m_bReadCDMA;
    QHash<QString, int> m_TDCDMAVisiblePage;
    bool m_bReadTDCDMA;
    bool m_bMultiModeCard;
    bool m_bIdentityReadFailed = false;
    QHash<QString, int> m_WCDMAFunction;
    QHash<QString, int> m_TDCDMAFunction;

    // What the last load chose and passed over, for its summary line and
    // for an observer.
    NetSettingConfigObserver* m_pObserver = nullptr;
    QStringList m_matchedDeviceTypes;
    bool m_bCustomizeMatched = false;
    int m_unknownNames = 0;

    // The latest list read for each table in the current load; the held
    // lists are kept from load to load.
    std::deque<NetSettingConfigHeldList<QMap<QString, ST_ITEM>>> m_heldItemLists;
    std::deque<NetSettingConfigHeldList<QHash<QString, int>>> m_heldIntegerLists;

    static NetSettingConfigParse* m_spInstance;
};

#endif
