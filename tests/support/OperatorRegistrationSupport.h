// Shared pieces of the operator-list, registration and outcome tests: plugin
// configurations with the function switches, the simulated card's visible
// networks, hand-built search results, and recorders for the signals that
// arrive from other threads.
#ifndef OPERATOR_REGISTRATION_SUPPORT_H
#define OPERATOR_REGISTRATION_SUPPORT_H

#include "CommonUtils.h"
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetConfigWrites.h"
#include "NetSettingLogicTestAccess.h"
#include "NetSettingUILogic.h"
#include "NetSettingUILogicRecords.h"
#include "StatusBarOpListParse.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstring>

namespace OperatorTest
{
using NetConfigWrites::writes;
using NetConfigWrites::writtenRecord;

// A plugin configuration for the single-mode WCDMA-kind cards with the given
// function switches and net search entries.
inline QString pluginConfig(const QMap<QString, int>& functions, const QMap<QString, int>& netSearch = {})
{
    const auto switchesOf = [](const QMap<QString, int>& values) {
        ConfigXml::Switches entries;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            entries.append({it.key(), QString::number(it.value())});
        return entries;
    };
    return ConfigXml::commonModule(
        QStringLiteral("WCDMA"), ConfigXml::switches(QStringLiteral("visible"), {{"NetType", "1"}, {"NetSearch", "1"}})
                                     + ConfigXml::switches(QStringLiteral("function"), switchesOf(functions))
                                     + ConfigXml::switches(QStringLiteral("netsearch"), switchesOf(netSearch)));
}

// The LTE card answering a search and a registration within 50 ms.
inline void resetQuickCard()
{
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    SimCard::set(QStringLiteral("searchDelayMs"), 50);
    SimCard::set(QStringLiteral("registerDelayMs"), 50);
}

// The host's operator-name table read from the tests' providers file, also
// for a table created later.
inline bool useTestProviders()
{
    const QString path = QStringLiteral(NETSETTING_TEST_DATA "/providers-logic.xml");
    qputenv("CONNMGR_PROVIDER_DB", path.toUtf8());
    return StatusBarOpListParse::GetInstance()->Load(path);
}

inline QVariantMap network(const QString& code, const QString& shortName, const QString& longName, int act,
                           int status = KORV_PLMN_STATUS_AVAILABLE)
{
    return QVariantMap{{"code", code}, {"short", shortName}, {"long", longName}, {"act", act}, {"status", status}};
}

// One entry of a hand-built search result; the texts are copied byte for
// byte up to the field width, so a text of the full width has no NUL.
struct Entry
{
    QByteArray code;
    QByteArray shortName;
    QByteArray longName;
    int act = KORV_ACT_GSM;
    int status = KORV_PLMN_STATUS_AVAILABLE;
};

inline void copyField(char* field, size_t width, const QByteArray& text)
{
    memcpy(field, text.constData(), qMin(width, size_t(text.size())));
}

// A complete search result record holding `entries` (at most 20) and
// announcing `announced` entries (the number of entries when negative).
inline QByteArray searchPayload(const QList<Entry>& entries, int announced = -1)
{
    _KORV_ST_PLMNLIST list = NetSettingRecords::zeroed<_KORV_ST_PLMNLIST>();
    list.ucCount = static_cast<unsigned char>(announced < 0 ? entries.size() : announced);
    for (int i = 0; i < entries.size() && i < KORV_PLMNLIST_MAX; ++i) {
        _KORV_ST_PLMNLIST_ITEM& item = list.astItems[i];
        copyField(item.szNumeric, sizeof item.szNumeric, entries[i].code);
        copyField(item.szShortName, sizeof item.szShortName, entries[i].shortName);
        copyField(item.szLongName, sizeof item.szLongName, entries[i].longName);
        item.ucAccessTech = static_cast<unsigned char>(entries[i].act);
        item.ucStatus = static_cast<unsigned char>(entries[i].status);
    }
    return QByteArray(reinterpret_cast<const char*>(&list), sizeof list);
}

// The record of the last SelectCurPlmn call and its mode.
inline _KORV_ST_PLMNTYPE lastSelected(int* mode = nullptr)
{
    const QByteArray raw = SimCard::lastRecord(QStringLiteral("SelectCurPlmn"));
    _KORV_ST_PLMNTYPE plmn = NetSettingRecords::zeroed<_KORV_ST_PLMNTYPE>();
    if (raw.size() == int(sizeof(qint32) + sizeof plmn)) {
        if (mode)
            memcpy(mode, raw.constData(), sizeof(qint32));
        memcpy(&plmn, raw.constData() + sizeof(qint32), sizeof plmn);
    }
    return plmn;
}

inline QString selectedCode()
{
    const _KORV_ST_PLMNTYPE plmn = lastSelected();
    return QString::fromLatin1(NetSettingRecords::fieldBytes(plmn.szNumeric, sizeof plmn.szNumeric));
}

// Collects the registration results on the GUI thread (the worker emits
// them from its own thread, so they arrive queued).
class ResultRecorder : public QObject
{
public:
    ResultRecorder()
    {
        connect(RegisterThread::GetInstance(), &RegisterThread::registerResult, this,
                [this](bool ok) { results << ok; });
    }
    bool waitForResult() const
    {
        return TestSupport::waitFor([this] { return !results.isEmpty(); });
    }
    QList<bool> results;
};

// Counts OperatorListChanged on the GUI thread.
class ListRecorder : public QObject
{
public:
    explicit ListRecorder(NetSettingUILogic* logic)
    {
        connect(logic, &NetSettingUILogic::OperatorListChanged, this, [this] { ++count; });
    }
    bool waitForList() const
    {
        return TestSupport::waitFor([this] { return count > 0; });
    }
    int count = 0;
};

// The logic with the given configuration, initialised and listening to the
// card's events, as the page sets it up.
inline NetSettingUILogic* startLogic(const QString& configXml)
{
    TestSupport::usePluginConfig(configXml);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    logic->Init();
    logic->RegisterCallbacks();
    return logic;
}

// Tears the logic down as the page does; afterwards no worker runs, and the
// card has finished what it still had scheduled.
inline void stopLogic()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    logic->UnRegisterCallbacks();
    logic->Destroy();
    RegisterThread::Destroy();
    SimCard::flushEvents();
}

// Runs a search on the simulated card and waits for the list.
inline bool search(NetSettingUILogic* logic)
{
    ListRecorder recorder(logic);
    return logic->GetOperatorList() == 0 && recorder.waitForList();
}

// The row of the operator list whose name is `name`, or -1.
inline int rowNamed(NetSettingUILogic* logic, const QString& name)
{
    const ST_OPERATORLIST list = logic->GetOperatorsListToDisplay();
    for (int i = 0; i < list.nCount; ++i) {
        if (list.items[i].strOpName == name)
            return i;
    }
    return -1;
}

// Starts a manual registration on the row named `row` and returns once the
// worker has selected the network, with the card's call counts reset, so that
// what happens while the attempt runs can be counted. False when the attempt
// did not start.
inline bool startAttemptOn(NetSettingUILogic* logic, const QString& row)
{
    SimCard::resetCallCounts();
    if (logic->ManualReg(rowNamed(logic, row)) != 0)
        return false;
    if (!TestSupport::waitFor([] { return SimCard::callCount(QStringLiteral("KORV_NetSrv_SelectCurPlmn")) == 1; }))
        return false;
    SimCard::resetCallCounts();
    return true;
}
}

#endif
