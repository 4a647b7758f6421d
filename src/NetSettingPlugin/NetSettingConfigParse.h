// Reads NetSettingConfig.xml, the customisation of the settings page per card
// model and per operator, into tables.
#ifndef NETSETTING_CONFIG_PARSE_H
#define NETSETTING_CONFIG_PARSE_H

#include "NetSettingConfigHeldList.h"
#include "NetSettingConfigObserver.h"
#include "NetSettingConfigTokens.h"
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

// Why a file is not parsed at all.
enum class ConfigRefusal
{
    None,
    Missing,
    Unopenable,
    TooLarge
};

// What a load of a document walks (see LoadDocumentFor).
enum class ConfigLoadScope
{
    Whole,
    // Passes over every module named for another card (one that holds no
    // module or group of its own), as if it were not in the file: what an
    // observer hears of the card's own modules is what a whole load tells,
    // and nothing else; the tables are not the card's.
    CardModules
};

// A customisation file read once for many cards (see LoadDocumentFor): its
// content, or why the reader refused it, and the walk of the first load.
class NetSettingConfigDocument
{
public:
    // The file at `path`, read by the first load.
    explicit NetSettingConfigDocument(const QString& path) : m_name(path), m_fromFile(true) {}
    // Content read from elsewhere (standard input), called `name`.
    NetSettingConfigDocument(const QString& name, const QByteArray& content) : m_name(name), m_content(content) {}

    QString name() const { return m_name; }
    // What the reader read, once a load has read it (empty when refused).
    const QByteArray& content() const { return m_content; }

private:
    friend class NetSettingConfigParse;
    QString m_name;
    QByteArray m_content;
    bool m_fromFile = false;
    bool m_read = false;
    ConfigRefusal m_refusal = ConfigRefusal::None;
    QString m_detail;
    NetSettingConfigRecording m_recording;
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
    // The same for a document: the first load of `document` parses it,
    // every further load (for another card, on a fresh instance) walks
    // what that one met without parsing again, in `scope`.
    bool LoadDocumentFor(NetSettingConfigDocument& document, const ConfigCard& card, NetSettingConfigObserver* observer,
                         ConfigLoadScope scope = ConfigLoadScope::Whole);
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

    using Refusal = ConfigRefusal;
    bool loadPath(const QString& path, const QString& fileName);
    void setCard(const ConfigCard& card);
    void beginLoad();
    static Refusal readContent(const QString& path, QByteArray* content, QString* detail);
    bool refuse(const QString& path, Refusal refusal, const QString& detail);
    bool parseContent(const QByteArray& content, const QString& path, const QString& fileName,
                      NetSettingConfigRecording* recording);
    bool walkTokens(NetSettingConfigTokens& reader, const QString& path, const QString& fileName);
    bool readFile(NetSettingConfigTokens& reader);
    void logSummary(const QString& path, bool complete) const;
    bool checkError(NetSettingConfigTokens& reader, QXmlStreamReader::TokenType type);
    bool refused(const NetSettingConfigTokens& reader, QXmlStreamReader::TokenType type);
    void releaseData();
    template <typename Table>
    NetSettingConfigHeldList<Table>& heldList(std::deque<NetSettingConfigHeldList<Table>>& lists, Table* table);
    void moveHeldLists();
    void dropHeldLists();

    bool readGroupInfo(NetSettingConfigTokens& reader);
    bool readCommonInfo(NetSettingConfigTokens& reader);
    bool readDeviceInfo(NetSettingConfigTokens& reader);
    bool readCustomizeInfo(NetSettingConfigTokens& reader);
    bool readWCDMAorTDSCDMAInfo(NetSettingConfigTokens& reader, QString scope);
    bool readCMDAInfo(NetSettingConfigTokens& reader);
    bool readBandInfo(NetSettingConfigTokens& reader, QString& scope);
    bool readLteBandInfo(NetSettingConfigTokens& reader, QString& scope);
    bool readOrderInfo(NetSettingConfigTokens& reader, QString& scope);
    bool readSyscfgexOrderInfo(NetSettingConfigTokens& reader, QString& scope);
    bool readItems(NetSettingConfigTokens& reader, const char* tag);
    bool readVisible(NetSettingConfigTokens& reader);
    bool readFunctions(NetSettingConfigTokens& reader);
    bool readNetSearch(NetSettingConfigTokens& reader);

    // Pieces shared by the readers above.
    enum class Step
    {
        Next,
        Return,
        Fail
    };
    template <typename Visit>
    bool walk(NetSettingConfigTokens& reader, Visit visit);
    bool readToTag(NetSettingConfigTokens& reader);
    template <typename VisitModule>
    bool walkModules(NetSettingConfigTokens& reader, VisitModule visitModule);
    // Steps of readCommonInfo: one module of the common group.
    Step readCommonModuleOfMultiModeCard(NetSettingConfigTokens& reader, const QString& kind, bool knownKind);
    Step readCommonModuleOfCard(NetSettingConfigTokens& reader, const QString& kind, bool knownKind);
    void readDeviceIdentity();
    bool readItemList(NetSettingConfigTokens& reader, const char* tag, _EN_CONFIGTYPE* level, const QString& scope);
    // The tables one integer list fills: the page list and a table per mode
    // of a multi-mode card, at most.
    static constexpr int kMostIntegerTables = 4;
    using IntegerTables = QVarLengthArray<QHash<QString, int>*, kMostIntegerTables>;
    bool readIntegerList(NetSettingConfigTokens& reader, const char* tag, const IntegerTables& tables);
    QMap<QString, ST_ITEM>* itemTable(const char* tag) const;
    IntegerTables visibleTables();
    IntegerTables functionTables();
    void noteModule(NetSettingConfigTokens& reader, const char* group, QStringView name, QStringView type,
                    NetSettingConfigObserver::ModuleFate fate);
    void noteSkipped(NetSettingConfigTokens& reader, const char* where, bool reportKnown);
    void noteSkippedStart(NetSettingConfigTokens& reader, QStringView name, const char* where, bool reportKnown);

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
