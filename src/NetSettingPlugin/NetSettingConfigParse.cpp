#include "NetSettingConfigParse.h"

#include "CommonUtils.h"
#include "NetSettingConfigVocabulary.h"
#include "NetSettingLog.h"
#include "NetSettingSingleton.h"
#include "NetSettingUILogicRecords.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <new>

namespace
{
using ModuleFate = NetSettingConfigObserver::ModuleFate;

const char* const kPluginFolder = "/plugins/NetSettingPlugin/";
// A customisation file is a few kilobytes; anything larger is not one and
// is refused before it is parsed.
const qint64 kMaxFileBytes = 1024 * 1024;
// Bounds the text that entity references may expand to, so that nested
// entity definitions cannot blow up in memory.
const int kMaxEntityExpansion = 4096;
// Without declarations that expand (entities are refused, attribute defaults
// are not), a file within the size cap holds at most this many characters of
// text and attribute values; more means the reader is expanding something.
const qint64 kMaxAcceptedCharacters = kMaxFileBytes;

// The tag the reader is on, its kind and name asked of the reader once:
// the readers compare every tag with several names. The names are
// literals, whose length is known here, and the comparison stays inline
// (see sameName).
struct Tag
{
    explicit Tag(const NetSettingConfigTokens& reader) : type(reader.tokenType()), name(reader.name()) {}
    bool isStart() const { return type == QXmlStreamReader::StartElement; }
    bool isStart(QLatin1String expected) const
    {
        return isStart() && NetSettingConfigVocabulary::sameName(name, expected);
    }
    bool isEnd(QLatin1String expected) const
    {
        return type == QXmlStreamReader::EndElement && NetSettingConfigVocabulary::sameName(name, expected);
    }
    template <int N>
    bool isStart(const char (&expected)[N]) const
    {
        return isStart(QLatin1String(expected, N - 1));
    }
    template <int N>
    bool isEnd(const char (&expected)[N]) const
    {
        return isEnd(QLatin1String(expected, N - 1));
    }

    QXmlStreamReader::TokenType type;
    QStringView name;
};

// A missing attribute reads as the empty string.
QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

QString attribute(const NetSettingConfigTokens& reader, const char* name)
{
    return attribute(reader.attributes(), name);
}

// The attributes of an "item", found in one pass; a missing one reads as
// empty. (The reader refuses an element that repeats an attribute.)
struct ItemAttributes
{
    QStringView name;
    QStringView value;
    QStringView langid;
};

ItemAttributes itemAttributes(const QXmlStreamAttributes& attributes)
{
    using NetSettingConfigVocabulary::sameName;
    ItemAttributes item;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (sameName(name, QLatin1String("name")))
            item.name = attribute.value();
        else if (sameName(name, QLatin1String("value")))
            item.value = attribute.value();
        else if (sameName(name, QLatin1String("langid")))
            item.langid = attribute.value();
    }
    return item;
}

_EN_CONFIGTYPE sectionLevel(const QString& scope)
{
    if (scope == QLatin1String("device"))
        return EN_CONFIGTYPE_DEVICE;
    if (scope == QLatin1String("customize"))
        return EN_CONFIGTYPE_CUSTOMIZE;
    return EN_CONFIGTYPE_COMMON;
}

// The text a device-library call left in `buffer`. The last byte is forced
// to NUL so that a library filling the whole buffer cannot make us read on.
template <std::size_t N>
QString deviceText(char (&buffer)[N])
{
    buffer[N - 1] = '\0';
    return QString::fromLatin1(buffer);
}

ConfigPosition positionOf(const NetSettingConfigTokens& reader)
{
    return ConfigPosition{reader.lineNumber(), reader.columnNumber(), reader.characterOffset()};
}

void warnParseError(const NetSettingConfigTokens& reader)
{
    qCWarning(lcNetSetting) << "Error: " << qPrintable(reader.errorString()) << " at line " << reader.lineNumber()
                            << ", column " << reader.columnNumber();
}

// Characters of text and attribute values the current token hands over:
// only these kinds of token carry text. Attribute values count once the
// document has a type declaration: without one no attribute has a default,
// every value is read from the file itself and together they cannot
// outgrow it.
qint64 tokenCharacters(const NetSettingConfigTokens& reader, QXmlStreamReader::TokenType type, bool countAttributes)
{
    switch (type) {
    case QXmlStreamReader::Characters:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        return reader.textSize();
    case QXmlStreamReader::StartElement:
        break;
    default:
        return 0;
    }
    if (!countAttributes)
        return 0;
    qint64 count = 0;
    // A const copy: looping over the returned temporary would detach it
    // and copy every attribute of every element.
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes)
        count += attribute.value().size();
    return count;
}

// An end tag never carries text; a start tag carries none that counts
// until a document type declaration has been met (see tokenCharacters).
// Neither is an error: the reader marks those with an Invalid token.
inline bool carriesNothing(QXmlStreamReader::TokenType type, bool documentTypeSeen)
{
    return type == QXmlStreamReader::EndElement || (type == QXmlStreamReader::StartElement && !documentTypeSeen);
}

// Runs `read` with the read flags of a multi-mode card set, and clears them
// afterwards; a single-mode card reads with every flag clear.
template <typename Read>
bool readWithFlags(bool multiMode, std::initializer_list<bool*> flags, Read read)
{
    if (multiMode) {
        for (bool* flag : flags)
            *flag = true;
    }
    const bool ok = read();
    for (bool* flag : flags)
        *flag = false;
    return ok;
}
}

NetSettingConfigParse* NetSettingConfigParse::m_spInstance = nullptr;

NetSettingConfigParse* NetSettingConfigParse::GetInstance()
{
    NS_TRACE();
    return NetSettingSingleton::obtain(m_spInstance, [] { return new NetSettingConfigParse; });
}

void NetSettingConfigParse::Destroy()
{
    NS_TRACE();
    delete m_spInstance;
    m_spInstance = nullptr;
}

NetSettingConfigParse::NetSettingConfigParse()
    : m_eProductType(PRODUCT_TYPE_UNKNOWN),
      m_pFunctionsList(new QHash<QString, int>),
      m_pPageList(new QHash<QString, int>),
      m_pOrderItems(new QMap<QString, ST_ITEM>),
      m_pBandItems(new QMap<QString, ST_ITEM>),
      m_pLteBandItems(new QMap<QString, ST_ITEM>),
      m_pLteOrderItems(new QMap<QString, ST_ITEM>),
      m_pNetSelectItems(new QMap<QString, ST_ITEM>),
      m_pNetSearchList(new QHash<QString, int>),
      m_acceptedCharacters(0),
      m_eOrderType(EN_CONFIGTYPE_COMMON),
      m_eBandType(EN_CONFIGTYPE_COMMON),
      m_eLteBandType(EN_CONFIGTYPE_COMMON),
      m_eLteOrderType(EN_CONFIGTYPE_COMMON),
      m_bReadWCDMA(false),
      m_bReadCDMA(false),
      m_bReadTDCDMA(false),
      m_bMultiModeCard(false)
{
    NS_TRACE();
}

NetSettingConfigParse::~NetSettingConfigParse()
{
    NS_TRACE();
    releaseData();
    delete m_pFunctionsList;
    m_pFunctionsList = nullptr;
    delete m_pPageList;
    m_pPageList = nullptr;
    delete m_pBandItems;
    m_pBandItems = nullptr;
    delete m_pOrderItems;
    m_pOrderItems = nullptr;
    delete m_pNetSelectItems;
    m_pNetSelectItems = nullptr;
    delete m_pNetSearchList;
    m_pNetSearchList = nullptr;
    delete m_pLteBandItems;
    m_pLteBandItems = nullptr;
    delete m_pLteOrderItems;
    m_pLteOrderItems = nullptr;
    m_bReadWCDMA = false;
    m_bReadCDMA = false;
    m_bReadTDCDMA = false;
    m_bMultiModeCard = false;
}

bool NetSettingConfigParse::LoadFile(QString fileName)
{
    NS_TRACE();
    m_bMultiModeCard = false;
    const QString path = CommonUtils::GetPluginLibraryPath() + QLatin1String(kPluginFolder) + fileName;
    readDeviceIdentity();
    return loadPath(path, fileName);
}

bool NetSettingConfigParse::LoadFileFor(const QString& path, const ConfigCard& card, NetSettingConfigObserver* observer)
{
    NS_TRACE();
    setCard(card);
    m_pObserver = observer;
    const bool result = loadPath(path, path);
    m_pObserver = nullptr;
    return result;
}

bool NetSettingConfigParse::loadPath(const QString& path, const QString& fileName)
{
    NS_TRACE();
    beginLoad();
    QByteArray content;
    QString detail;
    const Refusal refusal = readContent(path, &content, &detail);
    if (refusal != Refusal::None)
        return refuse(path, refusal, detail);
    return parseContent(content, path, fileName, nullptr);
}

bool NetSettingConfigParse::LoadDocumentFor(NetSettingConfigDocument& document, const ConfigCard& card,
                                            NetSettingConfigObserver* observer, ConfigLoadScope scope)
{
    NS_TRACE();
    setCard(card);
    m_pObserver = observer;
    beginLoad();
    const QString& path = document.m_name;
    bool result;
    if (!document.m_read) {
        document.m_read = true;
        document.m_refusal = document.m_fromFile ? readContent(path, &document.m_content, &document.m_detail)
                             : document.m_content.size() > kMaxFileBytes ? Refusal::TooLarge
                                                                         : Refusal::None;
        if (document.m_refusal != Refusal::None)
            document.m_content.clear();
        result = document.m_refusal != Refusal::None
                     ? refuse(path, document.m_refusal, document.m_detail)
                     : parseContent(document.m_content, path, path, &document.m_recording);
        document.m_recording.markSpans(QLatin1String("module"), QLatin1String("name"),
                                       {QLatin1String("module"), QLatin1String("group")});
    } else if (document.m_refusal != Refusal::None) {
        result = refuse(path, document.m_refusal, document.m_detail);
    } else {
        // Only a walk that reached the end of the document can leave parts
        // out: one that stopped early stops the same way in every load.
        const NetSettingConfigRecording& recording = document.m_recording;
        const bool cardModules = scope == ConfigLoadScope::CardModules && recording.isComplete();
        const QVector<int> kept{recording.spanKey(m_strDeviceName), recording.spanKey(m_strCustomizeName)};
        NetSettingConfigTokens tokens(&recording, cardModules ? &kept : nullptr);
        result = walkTokens(tokens, path, path);
    }
    m_pObserver = nullptr;
    return result;
}

void NetSettingConfigParse::setCard(const ConfigCard& card)
{
    m_strDeviceName = card.deviceName;
    m_strCustomizeName = card.customizeName;
    m_eProductType = NetSettingRecords::knownProductType(card.productType);
    m_bMultiModeCard = card.multiMode;
}

void NetSettingConfigParse::beginLoad()
{
    m_matchedDeviceTypes.clear();
    m_bCustomizeMatched = false;
    m_unknownNames = 0;
}

// A file's content, or why it is not read. The size of a file is known
// before anything is read; a device that is not a file (a pipe, one that
// never ends) is read one byte past the limit, telling an oversized one
// from one of exactly the limit. A file that grows while it is read still
// ends at the limit.
NetSettingConfigParse::Refusal NetSettingConfigParse::readContent(const QString& path, QByteArray* content,
                                                                  QString* detail)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!opened && !file.exists())
        return Refusal::Missing;
    if (!opened) {
        *detail = file.errorString();
        return Refusal::Unopenable;
    }
    const bool sequential = file.isSequential();
    if (!sequential && file.size() > kMaxFileBytes)
        return Refusal::TooLarge;
    *content = file.read(sequential ? kMaxFileBytes + 1 : kMaxFileBytes);
    return content->size() > kMaxFileBytes ? Refusal::TooLarge : Refusal::None;
}

// Nothing of a refused file is parsed.
bool NetSettingConfigParse::refuse(const QString& path, Refusal refusal, const QString& detail)
{
    switch (refusal) {
    case Refusal::Missing:
        NS_WARN("%s : %s: %s: File %s does not exist", qPrintable(path));
        if (m_pObserver)
            m_pObserver->refused(QStringLiteral("the file does not exist"));
        return false;
    case Refusal::Unopenable:
        NS_WARN("%s : %s: %s: Error open file:%s", qPrintable(path));
        if (m_pObserver)
            m_pObserver->refused(QStringLiteral("the file cannot be opened: ") + detail);
        break;
    case Refusal::TooLarge:
        NS_WARN("%s : %s: %s: File %s is larger than %lld bytes", qPrintable(path),
                static_cast<long long>(kMaxFileBytes));
        if (m_pObserver)
            m_pObserver->refused(QStringLiteral("the file is larger than %1 bytes and is not read").arg(kMaxFileBytes));
        break;
    case Refusal::None:
        return true;
    }
    m_strLoadFileName.clear();
    return false;
}

// The XML reader gets the content up to its first byte that is not UTF-8
// (see NetSettingConfigTokens), read through a device in pieces as it
// would read the file.
bool NetSettingConfigParse::parseContent(const QByteArray& content, const QString& path, const QString& fileName,
                                         NetSettingConfigRecording* recording)
{
    const ConfigEncodingStop stop = findEncodingStop(content);
    QByteArray valid = QByteArray::fromRawData(content.constData(), int(stop.validBytes));
    QBuffer buffer(&valid);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    reader.setEntityExpansionLimit(kMaxEntityExpansion);
    NetSettingConfigTokens tokens(&reader, stop, recording);
    return walkTokens(tokens, path, fileName);
}

bool NetSettingConfigParse::walkTokens(NetSettingConfigTokens& reader, const QString& path, const QString& fileName)
{
    m_strReadingPath = path;
    m_acceptedCharacters = 0;
    m_bDocumentTypeSeen = false;
    bool result = false;
    try {
        result = readFile(reader);
        moveHeldLists();
    } catch (const std::bad_alloc&) {
        // Last line of defence: whatever still makes the reader run out of
        // memory fails the load instead of the host.
        NS_WARN("%s : %s: %s: Error: out of memory reading %s at line %lld, column %lld", qPrintable(path),
                static_cast<long long>(reader.lineNumber()), static_cast<long long>(reader.columnNumber()));
        dropHeldLists();
        releaseData();
    }
    m_strLoadFileName = fileName;
    logSummary(path, result);
    return result;
}

// One line per load says what the file gave this card. It is a warning when
// names were skipped for being unknown, which is how a misspelling shows, or
// when an error ended the reading: the error line itself names no file.
void NetSettingConfigParse::logSummary(const QString& path, bool complete) const
{
    NS_TRACE();
    const bool warning = m_unknownNames > 0 || !complete;
    // The line's texts are built only when it is written.
    if (warning ? !lcNetSetting().isWarningEnabled() : !NetSettingLog::tracing())
        return;
    const QString device = m_matchedDeviceTypes.isEmpty()
                               ? QStringLiteral("none")
                               : QStringLiteral("\"%1\" (%2)").arg(m_strDeviceName, m_matchedDeviceTypes.join(", "));
    const QString customize =
        m_bCustomizeMatched ? QStringLiteral("\"%1\"").arg(m_strCustomizeName) : QStringLiteral("none");
    const char* const names = m_unknownNames == 1 ? "name" : "names";
    const char* const ending = complete ? "" : ", reading stopped at an error";
    if (warning)
        NS_WARN("%s : %s : %s : Configuration %s: device module %s, customize module %s, %d unknown %s skipped%s",
                qPrintable(path), qPrintable(device), qPrintable(customize), m_unknownNames, names, ending);
    else
        NS_LOG("%s : %s : %s : Configuration %s: device module %s, customize module %s, %d unknown %s skipped%s",
               qPrintable(path), qPrintable(device), qPrintable(customize), m_unknownNames, names, ending);
}

// Who the connected device is. Each query is independent: a failure leaves
// its field neutral (empty name) or as it was (product type).
void NetSettingConfigParse::readDeviceIdentity()
{
    NS_TRACE();
    m_bIdentityReadFailed = false;
    char deviceName[25] = {0};
    if (NS_SDK(KORV_DevSrv_GetDeviceName(deviceName)) == 0) {
        m_strDeviceName = deviceText(deviceName);
    } else {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetDeviceName returned Failed");
        m_bIdentityReadFailed = true;
        m_strDeviceName.clear();
    }

    char customizeName[129] = {0};
    if (NS_SDK(KORV_DevSrv_GetCustomizeName(customizeName)) == 0) {
        m_strCustomizeName = deviceText(customizeName);
    } else {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetCustomizeName returned Failed");
        m_bIdentityReadFailed = true;
        m_strCustomizeName.clear();
    }

    _KORV_EN_PRODUCT_TYPE productType = m_eProductType;
    if (NS_SDK(KORV_DevSrv_GetProductType(&productType)) == 0) {
        m_eProductType = NetSettingRecords::knownProductType(productType);
    } else {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetProductType returned Failed");
        m_bIdentityReadFailed = true;
    }

    unsigned char multiMode = 0;
    if (NS_SDK(KORV_DevSrv_GetMultiModeCardStatus(&multiMode, nullptr, nullptr, nullptr)) == 0) {
        m_bMultiModeCard = multiMode != 0;
    } else {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetMultiModeCardStatus returned Failed");
        m_bIdentityReadFailed = true;
    }
}

// Everything before the first "group" is skipped; the group walk then
// consumes the rest of the document. The root's name is not examined; an
// element before the first group (a misspelled first group) is noted as
// anywhere else.
bool NetSettingConfigParse::readFile(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    bool inRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (reader.hasError()) {
            warnParseError(reader);
            if (m_pObserver)
                m_pObserver->parseError(positionOf(reader), reader.errorString());
            return false;
        }
        if (refused(reader, type))
            return false;
        if (Tag(reader).isStart("group"))
            return readGroupInfo(reader);
        if (inRoot)
            noteSkipped(reader, "document", false);
        inRoot |= reader.isStartElement();
    }
    return true;
}

// checkError, walk and the table lookups run for every token of the file
// and are not traced: the trace would drown the log. `type` is the token
// readNext() answered.
bool NetSettingConfigParse::checkError(NetSettingConfigTokens& reader, QXmlStreamReader::TokenType type)
{
    // The reader marks every error with an Invalid token.
    if (type == QXmlStreamReader::Invalid && reader.hasError()) {
        warnParseError(reader);
        if (m_pObserver)
            m_pObserver->parseError(positionOf(reader), reader.errorString());
        releaseData();
        return false;
    }
    if (!refused(reader, type))
        return true;
    releaseData();
    return false;
}

// A declaration of entities, or more text than the file can hold, stops
// the load with one warning naming the file and the place.
bool NetSettingConfigParse::refused(const NetSettingConfigTokens& reader, QXmlStreamReader::TokenType type)
{
    if (type == QXmlStreamReader::DTD)
        m_bDocumentTypeSeen = true;
    m_acceptedCharacters += tokenCharacters(reader, type, m_bDocumentTypeSeen);
    const char* reason = nullptr;
    // The format needs no document type declarations; one that declares
    // entities is refused before any of them is expanded.
    if (type == QXmlStreamReader::DTD && reader.declaresEntities())
        reason = "declares entities, which a configuration file must not";
    else if (m_acceptedCharacters > kMaxAcceptedCharacters)
        reason = "expands to more text than a configuration file holds";
    if (!reason)
        return false;
    NS_WARN("%s : %s: %s: Error: %s %s at line %lld, column %lld", qPrintable(m_strReadingPath), reason,
            static_cast<long long>(reader.lineNumber()), static_cast<long long>(reader.columnNumber()));
    if (m_pObserver)
        m_pObserver->parseError(positionOf(reader), QLatin1String(reason));
    return true;
}

void NetSettingConfigParse::releaseData()
{
    NS_TRACE();
    m_pFunctionsList->clear();
    for (NetSettingConfigHeldList<QHash<QString, int>>& list : m_heldIntegerLists) {
        if (list.table() == m_pFunctionsList)
            list.drop();
    }
}

// The list held for `table`, made on first use. A deque never moves what
// it holds, so a reader may keep several of them at once.
template <typename Table>
NetSettingConfigHeldList<Table>& NetSettingConfigParse::heldList(std::deque<NetSettingConfigHeldList<Table>>& lists,
                                                                 Table* table)
{
    for (NetSettingConfigHeldList<Table>& list : lists) {
        if (list.table() == table)
            return list;
    }
    lists.emplace_back(table);
    return lists.back();
}

// The load ends: each table takes the latest list read for it.
void NetSettingConfigParse::moveHeldLists()
{
    for (auto& list : m_heldItemLists)
        list.moveIntoTable();
    for (auto& list : m_heldIntegerLists)
        list.moveIntoTable();
}

void NetSettingConfigParse::dropHeldLists()
{
    for (auto& list : m_heldItemLists)
        list.drop();
    for (auto& list : m_heldIntegerLists)
        list.drop();
}

// The frame of every reader: visit the current token, then read on to the
// next start or end tag, checking every token on the way. The readers look
// at tags only: text, comments and the like are checked, never visited.
// Ends at the end of the document, when the visitor has found the end of
// its part (true), or at the first error (false), which stops every
// enclosing reader at once.
template <typename Visit>
bool NetSettingConfigParse::walk(NetSettingConfigTokens& reader, Visit visit)
{
    while (!reader.atEnd()) {
        switch (visit()) {
        case Step::Return:
            return true;
        case Step::Fail:
            return false;
        case Step::Next:
            break;
        }
        if (!readToTag(reader))
            return false;
    }
    return true;
}

// Reads up to the next start or end tag, or to the end of the document.
bool NetSettingConfigParse::readToTag(NetSettingConfigTokens& reader)
{
    for (;;) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (carriesNothing(type, m_bDocumentTypeSeen))
            return true;
        // Without a document type declaration nothing expands, and the text
        // is at most as long as the file, which is within the cap.
        if (type == QXmlStreamReader::Characters && !m_bDocumentTypeSeen)
            continue;
        // Text within the cap is counted here, as refused() would count it.
        if (type == QXmlStreamReader::Characters) {
            const qint64 accepted = m_acceptedCharacters + reader.textSize();
            if (accepted <= kMaxAcceptedCharacters) {
                m_acceptedCharacters = accepted;
                continue;
            }
        }
        if (!checkError(reader, type))
            return false;
        if (type == QXmlStreamReader::StartElement || reader.atEnd())
            return true;
    }
}

// Visits every "module" of a group up to its end; anything else in the
// group is noted as skipped.
template <typename VisitModule>
bool NetSettingConfigParse::walkModules(NetSettingConfigTokens& reader, VisitModule visitModule)
{
    // Most tags here belong to modules of other cards.
    return walk(reader, [&] {
        const Tag current(reader);
        if (current.isEnd("group"))
            return Step::Return;
        if (!current.isStart())
            return Step::Next;
        if (!NetSettingConfigVocabulary::sameName(current.name, QLatin1String("module"))) {
            noteSkippedStart(reader, current.name, "group", false);
            return Step::Next;
        }
        return visitModule();
    });
}

// Dispatches every "group" up to the end of the document, in document order,
// so a later section overrides what an earlier one supplied.
bool NetSettingConfigParse::readGroupInfo(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return walk(reader, [&] {
        if (!Tag(reader).isStart("group")) {
            noteSkipped(reader, "document", false);
            return Step::Next;
        }
        const QString name = attribute(reader, "name");
        const bool known = NetSettingConfigVocabulary::groupNames().contains(name);
        if (!known)
            ++m_unknownNames;
        if (m_pObserver)
            m_pObserver->group(positionOf(reader), name, known);
        bool ok = true;
        if (name == QLatin1String("common"))
            ok = readCommonInfo(reader);
        else if (name == QLatin1String("device"))
            ok = readDeviceInfo(reader);
        else if (name == QLatin1String("customize"))
            ok = readCustomizeInfo(reader);
        return ok ? Step::Next : Step::Fail;
    });
}

// A single-mode card takes the first module that fits its product type; a
// multi-mode card takes every "WCDMA" and "CDMA" module for those modes.
bool NetSettingConfigParse::readCommonInfo(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return walkModules(reader, [&] {
        const QString kind = attribute(reader, "name");
        const bool knownKind = NetSettingConfigVocabulary::cardKinds().contains(kind);
        return m_bMultiModeCard ? readCommonModuleOfMultiModeCard(reader, kind, knownKind)
                                : readCommonModuleOfCard(reader, kind, knownKind);
    });
}

// Every "WCDMA" and "CDMA" module is read; the group goes on after each.
NetSettingConfigParse::Step NetSettingConfigParse::readCommonModuleOfMultiModeCard(NetSettingConfigTokens& reader,
                                                                                   const QString& kind, bool knownKind)
{
    NS_TRACE();
    const bool read = kind == QLatin1String("WCDMA") || kind == QLatin1String("CDMA");
    noteModule(reader, "common", kind, QStringView(),
               read        ? ModuleFate::Read
               : knownKind ? ModuleFate::NotForCard
                           : ModuleFate::UnknownKind);
    bool ok = true;
    if (kind == QLatin1String("WCDMA"))
        ok = readWithFlags(true, {&m_bReadWCDMA},
                           [&] { return readWCDMAorTDSCDMAInfo(reader, QStringLiteral("common")); });
    else if (kind == QLatin1String("CDMA"))
        ok = readWithFlags(true, {&m_bReadCDMA}, [&] { return readCMDAInfo(reader); });
    return ok ? Step::Next : Step::Fail;
}

// The first module of the card's product type is read and ends the group.
NetSettingConfigParse::Step NetSettingConfigParse::readCommonModuleOfCard(NetSettingConfigTokens& reader,
                                                                          const QString& kind, bool knownKind)
{
    NS_TRACE();
    const bool cdmaCard = m_eProductType == PRODUCT_TYPE_CDMA;
    const bool tdscdmaCard = m_eProductType == PRODUCT_TYPE_TDSCDMA;
    const bool wcdmaKind = (kind == QLatin1String("WCDMA") && !cdmaCard && !tdscdmaCard)
                           || (kind == QLatin1String("TD-SCDMA") && tdscdmaCard);
    const bool cdmaKind = kind == QLatin1String("CDMA") && cdmaCard;
    noteModule(reader, "common", kind, QStringView(),
               wcdmaKind || cdmaKind ? ModuleFate::Read
               : knownKind           ? ModuleFate::NotForCard
                                     : ModuleFate::UnknownKind);
    bool ok;
    if (wcdmaKind)
        ok = readWCDMAorTDSCDMAInfo(reader, QStringLiteral("common"));
    else if (cdmaKind)
        ok = readCMDAInfo(reader);
    else
        return Step::Next;
    return ok ? Step::Return : Step::Fail;
}

// The module's "type" alone chooses the reader. After a WCDMA or TD-SCDMA
// module the group is done; after a CDMA module later matches still count.
bool NetSettingConfigParse::readDeviceInfo(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    const QString scope = QStringLiteral("device");
    bool groupDone = false;
    return walkModules(reader, [&] {
        // Most modules are other cards': their names are compared in place.
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView nameInFile = attributes.value(QLatin1String("name"));
        const bool forCard = nameInFile == m_strDeviceName;
        if (groupDone || !forCard) {
            if (m_pObserver)
                noteModule(reader, "device", nameInFile, attributes.value(QLatin1String("type")),
                           forCard ? ModuleFate::GroupDone : ModuleFate::NotForCard);
            return Step::Next;
        }
        const QString name = nameInFile.toString();
        const QString type = attribute(attributes, "type");
        if (NetSettingConfigVocabulary::cardKinds().contains(type))
            m_matchedDeviceTypes << type;
        noteModule(reader, "device", name, type,
                   NetSettingConfigVocabulary::cardKinds().contains(type) ? ModuleFate::Read : ModuleFate::UnknownKind);
        bool ok = true;
        if (type == QLatin1String("WCDMA") || type == QLatin1String("TD-SCDMA")) {
            groupDone = true;
            ok = readWithFlags(m_bMultiModeCard, {&m_bReadWCDMA, &m_bReadTDCDMA},
                               [&] { return readWCDMAorTDSCDMAInfo(reader, scope); });
        } else if (type == QLatin1String("CDMA")) {
            ok = readWithFlags(m_bMultiModeCard, {&m_bReadCDMA}, [&] { return readCMDAInfo(reader); });
        }
        return ok ? Step::Next : Step::Fail;
    });
}

// The first module named like the device's customisation is read, for every
// mode of a multi-mode card at once.
bool NetSettingConfigParse::readCustomizeInfo(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    const QString scope = QStringLiteral("customize");
    bool groupDone = false;
    return walkModules(reader, [&] {
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView nameInFile = attributes.value(QLatin1String("name"));
        const bool forCard = nameInFile == m_strCustomizeName;
        if (groupDone || !forCard) {
            if (m_pObserver)
                noteModule(reader, "customize", nameInFile, QStringView(),
                           forCard ? ModuleFate::GroupDone : ModuleFate::NotForCard);
            return Step::Next;
        }
        const QString name = nameInFile.toString();
        m_strDescribe = attribute(attributes, "describe");
        const bool wcdmaKind = m_eProductType == PRODUCT_TYPE_WCDMA || m_eProductType == PRODUCT_TYPE_TDSCDMA;
        const bool read = m_bMultiModeCard || wcdmaKind || m_eProductType == PRODUCT_TYPE_CDMA;
        noteModule(reader, "customize", name, QStringView(), read ? ModuleFate::Read : ModuleFate::NotForCard);
        bool ok;
        if (m_bMultiModeCard)
            ok = readWithFlags(true, {&m_bReadWCDMA, &m_bReadTDCDMA, &m_bReadCDMA},
                               [&] { return readWCDMAorTDSCDMAInfo(reader, scope); });
        else if (wcdmaKind)
            ok = readWCDMAorTDSCDMAInfo(reader, scope);
        else if (m_eProductType == PRODUCT_TYPE_CDMA)
            ok = readCMDAInfo(reader);
        else
            return Step::Next;
        m_bCustomizeMatched = true;
        groupDone = true;
        return ok ? Step::Next : Step::Fail;
    });
}

bool NetSettingConfigParse::readWCDMAorTDSCDMAInfo(NetSettingConfigTokens& reader, QString scope)
{
    NS_TRACE();
    return walk(reader, [&] {
        const Tag current(reader);
        if (current.isEnd("module"))
            return Step::Return;
        bool ok = true;
        if (current.isStart("band"))
            ok = readBandInfo(reader, scope);
        else if (current.isStart("lteband"))
            ok = readLteBandInfo(reader, scope);
        else if (current.isStart("order"))
            ok = readOrderInfo(reader, scope);
        else if (current.isStart("lteorder"))
            ok = readSyscfgexOrderInfo(reader, scope);
        else if (current.isStart("netselect") && m_bMultiModeCard && m_bReadCDMA)
            ok = readItemList(reader, "netselect", nullptr, scope);
        else if (current.isStart("visible"))
            ok = readVisible(reader);
        else if (current.isStart("function"))
            ok = readFunctions(reader);
        else if (current.isStart("netsearch"))
            ok = readNetSearch(reader);
        else
            noteSkipped(reader, "WCDMA module", true);
        return ok ? Step::Next : Step::Fail;
    });
}

bool NetSettingConfigParse::readCMDAInfo(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return walk(reader, [&] {
        const Tag current(reader);
        if (current.isEnd("module"))
            return Step::Return;
        bool ok = true;
        if (current.isStart("netselect"))
            ok = readItemList(reader, "netselect", nullptr, QString());
        else if (current.isStart("visible"))
            ok = readVisible(reader);
        else
            noteSkipped(reader, "CDMA module", true);
        return ok ? Step::Next : Step::Fail;
    });
}

bool NetSettingConfigParse::readBandInfo(NetSettingConfigTokens& reader, QString& scope)
{
    NS_TRACE();
    return readItemList(reader, "band", &m_eBandType, scope);
}

bool NetSettingConfigParse::readLteBandInfo(NetSettingConfigTokens& reader, QString& scope)
{
    NS_TRACE();
    return readItemList(reader, "lteband", &m_eLteBandType, scope);
}

bool NetSettingConfigParse::readOrderInfo(NetSettingConfigTokens& reader, QString& scope)
{
    NS_TRACE();
    return readItemList(reader, "order", &m_eOrderType, scope);
}

bool NetSettingConfigParse::readSyscfgexOrderInfo(NetSettingConfigTokens& reader, QString& scope)
{
    NS_TRACE();
    return readItemList(reader, "lteorder", &m_eLteOrderType, scope);
}

// Entered on the list's start element. The list replaces its table as a
// whole when the load ends (see NetSettingConfigHeldList); `level`, when
// given, records which section supplied it.
bool NetSettingConfigParse::readItemList(NetSettingConfigTokens& reader, const char* tag, _EN_CONFIGTYPE* level,
                                         const QString& scope)
{
    NS_TRACE();
    const ConfigPosition at = positionOf(reader);
    if (level)
        m_strCurrentSection = QLatin1String(tag);
    if (!checkError(reader, reader.readNext()))
        return false;
    if (level)
        *level = sectionLevel(scope);
    if (m_pObserver)
        m_pObserver->list(at, QLatin1String(tag), scope);
    return readItems(reader, tag);
}

bool NetSettingConfigParse::readItems(NetSettingConfigTokens& reader, const char* tag)
{
    NS_TRACE();
    QMap<QString, ST_ITEM>* table = itemTable(tag);
    NetSettingConfigHeldList<QMap<QString, ST_ITEM>>* held = table ? &heldList(m_heldItemLists, table) : nullptr;
    if (held)
        held->start();
    const QLatin1String tagName(tag);
    int items = 0;
    return walk(reader, [&] {
        const Tag current(reader);
        if (current.isStart("item") && held) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const ItemAttributes read = itemAttributes(attributes);
            ST_ITEM& item = held->add(read.name);
            NetSettingConfigHeld::assign(item.strValue, read.value);
            NetSettingConfigHeld::assign(item.strLangID, read.langid);
            if (m_pObserver)
                m_pObserver->item(positionOf(reader), tagName, read.name, read.value, read.langid, true);
            ++items;
        } else if (held && current.isEnd(tagName)) {
            if (m_pObserver)
                m_pObserver->listEnd(positionOf(reader), tagName, items);
            return Step::Return;
        } else if (current.isStart()) {
            noteSkippedStart(reader, current.name, tag, true);
        }
        return Step::Next;
    });
}

bool NetSettingConfigParse::readVisible(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return readIntegerList(reader, "visible", visibleTables());
}

bool NetSettingConfigParse::readFunctions(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return readIntegerList(reader, "function", functionTables());
}

bool NetSettingConfigParse::readNetSearch(NetSettingConfigTokens& reader)
{
    NS_TRACE();
    return readIntegerList(reader, "netsearch", {m_pNetSearchList});
}

// Entered on the list's start element: the list replaces each of `tables`
// when the load ends (see NetSettingConfigHeldList), its items' "value" read
// as a decimal integer (0 when it is not one).
bool NetSettingConfigParse::readIntegerList(NetSettingConfigTokens& reader, const char* tag,
                                            const IntegerTables& tables)
{
    NS_TRACE();
    const ConfigPosition at = positionOf(reader);
    if (!checkError(reader, reader.readNext()))
        return false;
    const int tableCount = qMin(int(tables.size()), kMostIntegerTables);
    std::array<NetSettingConfigHeldList<QHash<QString, int>>*, kMostIntegerTables> held{};
    for (int i = 0; i < tableCount; ++i) {
        held[i] = &heldList(m_heldIntegerLists, tables.at(i));
        held[i]->start();
    }
    if (m_pObserver)
        m_pObserver->list(at, QLatin1String(tag), QStringView());
    const QLatin1String tagName(tag);
    const QStringList& knownNames = NetSettingConfigVocabulary::integerItems(tagName);
    int items = 0;
    return walk(reader, [&] {
        const Tag current(reader);
        if (current.isStart("item")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const ItemAttributes read = itemAttributes(attributes);
            const QStringView name = read.name;
            const QStringView text = read.value;
            const bool known = std::any_of(knownNames.cbegin(), knownNames.cend(),
                                           [&](const QString& knownName) { return knownName == name; });
            if (!known)
                ++m_unknownNames;
            const int value = text.toInt(nullptr, 10);
            for (int i = 0; i < tableCount; ++i)
                held[i]->add(name) = value;
            if (m_pObserver)
                m_pObserver->item(positionOf(reader), tagName, name, text, QStringView(), known);
            ++items;
        } else if (current.isEnd(tagName)) {
            if (m_pObserver)
                m_pObserver->listEnd(positionOf(reader), tagName, items);
            return Step::Return;
        } else if (current.isStart()) {
            noteSkippedStart(reader, current.name, tag, true);
        }
        return Step::Next;
    });
}

QMap<QString, ST_ITEM>* NetSettingConfigParse::itemTable(const char* tag) const
{
    if (!tag)
        return nullptr;
    if (qstrcmp(tag, "band") == 0)
        return m_pBandItems;
    if (qstrcmp(tag, "lteband") == 0)
        return m_pLteBandItems;
    if (qstrcmp(tag, "order") == 0)
        return m_pOrderItems;
    if (qstrcmp(tag, "lteorder") == 0)
        return m_pLteOrderItems;
    if (qstrcmp(tag, "netselect") == 0)
        return m_pNetSelectItems;
    return nullptr;
}

// The page list, plus the visibility table of every mode a multi-mode card
// is being read for.
NetSettingConfigParse::IntegerTables NetSettingConfigParse::visibleTables()
{
    IntegerTables tables{m_pPageList};
    if (m_bMultiModeCard) {
        if (m_bReadWCDMA)
            tables << &m_WCDMAVisiblePage;
        if (m_bReadCDMA)
            tables << &m_CDMAVisiblePage;
        if (m_bReadTDCDMA)
            tables << &m_TDCDMAVisiblePage;
    }
    return tables;
}

// A module the section reader met, and what it did with it. An unknown kind
// counts as a skipped unknown name.
void NetSettingConfigParse::noteModule(NetSettingConfigTokens& reader, const char* group, QStringView name,
                                       QStringView type, NetSettingConfigObserver::ModuleFate fate)
{
    if (fate == NetSettingConfigObserver::ModuleFate::UnknownKind)
        ++m_unknownNames;
    if (m_pObserver)
        m_pObserver->module(positionOf(reader), QLatin1String(group), name, type, fate);
}

// A start element passed over inside `where`. Its name counts when it is not
// in the vocabulary; an observer hears of it then, and also of a known name
// out of its place when `reportKnown` (inside a module or a list; elsewhere
// they are the contents of modules not read).
void NetSettingConfigParse::noteSkipped(NetSettingConfigTokens& reader, const char* where, bool reportKnown)
{
    if (reader.isStartElement())
        noteSkippedStart(reader, reader.name(), where, reportKnown);
}

// noteSkipped for a start element named `name`.
void NetSettingConfigParse::noteSkippedStart(NetSettingConfigTokens& reader, QStringView name, const char* where,
                                             bool reportKnown)
{
    if (NetSettingConfigVocabulary::sameName(name, QLatin1String("module")))
        return;
    // Most elements passed over are the items of modules not read.
    const bool known = NetSettingConfigVocabulary::sameName(name, QLatin1String("item"))
                       || NetSettingConfigVocabulary::isElement(name);
    if (!known)
        ++m_unknownNames;
    if (m_pObserver && (!known || reportKnown))
        m_pObserver->skipped(positionOf(reader), name, QLatin1String(where), known);
}

NetSettingConfigParse::IntegerTables NetSettingConfigParse::functionTables()
{
    IntegerTables tables{m_pFunctionsList};
    if (m_bMultiModeCard) {
        if (m_bReadWCDMA)
            tables << &m_WCDMAFunction;
        if (m_bReadTDCDMA)
            tables << &m_TDCDMAFunction;
    }
    return tables;
}
