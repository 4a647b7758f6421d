// libFuzzer target: the operator data a card hands over, as the plugin's
// logic reads it. An input is
//
//   byte 0      bit 0: the SIM's names come first ("PNN" switch 1)
//               bit 1: technologies listed separately ("2G3GSEPARATE" 1)
//               bits 2-3: the user's name preference: none, "short",
//               "long", or a value the host never writes
//   a search record, as the search-result event carries it (a whole
//               _KORV_ST_PLMNLIST; missing bytes are zero)
//   the rest    the SIM's network-name records, _KORV_ST_SPNNINFO each,
//               handed to the simulated card, which hands them over as its
//               PNN list
//
// The logic reads the SIM's names from the card, builds the operator list
// from the record, and names every network it lists and every SIM code.
#include "CommonUtils.h"
#include "ConfigXml.h"
#include "FuzzSupport.h"
#include "KorvSimControl.h"
#include "NetSettingConfigParse.h"
#include "NetSettingLogicTestAccess.h"
#include "NetSettingUILogic.h"
#include "NetSettingUILogicRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// More than a SIM holds; the rest of a long input is ignored.
const size_t kMaxSimRecords = 32;
const char* const kPreferences[] = {"", "short", "long", "full"};

// Lives as long as the process: the application object, the logic and the
// card's thread are never torn down (Qt's own globals are gone by the time
// static destructors run); only the temporary folder is removed.
struct Setup
{
    QCoreApplication* application = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QString configs[4]; // by the switch bits of the input's first byte
    NetSettingUILogic* logic = nullptr;
    int preference = -1;
};

Setup& setup()
{
    static Setup state;
    return state;
}

QString writeConfig(const QString& folder, int switches)
{
    const QString xml = ConfigXml::document(ConfigXml::group(
        QStringLiteral("common"),
        ConfigXml::module(QStringLiteral("WCDMA"),
                          ConfigXml::switches(QStringLiteral("function"),
                                              {{QStringLiteral("PNN"), QString::number(switches & 1)},
                                               {QStringLiteral("2G3GSEPARATE"), QString::number(switches >> 1)}}))));
    const QString path = QStringLiteral("%1/config-%2.xml").arg(folder).arg(switches);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(xml.toUtf8());
    return path;
}

// The card's records as the simulated card keeps them.
QVariantList simNames(const uint8_t* data, size_t size)
{
    QVariantList names;
    for (size_t at = 0; at + sizeof(_KORV_ST_SPNNINFO) <= size && size_t(names.size()) < kMaxSimRecords;
         at += sizeof(_KORV_ST_SPNNINFO)) {
        _KORV_ST_SPNNINFO record;
        memcpy(&record, data + at, sizeof record);
        const int capacity = int(sizeof record.wszName / sizeof record.wszName[0]);
        int length = 0;
        while (length < capacity && record.wszName[length] != 0)
            ++length;
        const QString code =
            QString::fromUtf8(NetSettingRecords::fieldBytes(record.szNumeric, sizeof record.szNumeric));
        names << QVariantMap{
            {QStringLiteral("code"), code},
            {QStringLiteral("name"), QString::fromUtf16(reinterpret_cast<const char16_t*>(record.wszName), length)}};
    }
    return names;
}

void usePreference(int preference)
{
    Setup& state = setup();
    if (state.preference == preference)
        return;
    state.preference = preference;
    CommonUtils::SetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"),
                             QLatin1String(kPreferences[preference]));
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::quietLogs();
    Setup& state = setup();
    state.folder.reset(new QTemporaryDir);
    const QString folder = state.folder->path();
    qputenv("CONNMGR_DATA_DIR", folder.toUtf8());
    qputenv("CONNMGR_PLUGIN_PATH", folder.toUtf8());
    qputenv("CONNMGR_PROVIDER_DB", QByteArray(NETSETTING_SOURCE_DIR "/tests/data/providers-logic.xml"));
    state.application = new QCoreApplication(*argc, *argv);
    for (int switches = 0; switches < 4; ++switches)
        state.configs[switches] = writeConfig(folder, switches);
    QDir().mkpath(folder + QStringLiteral("/plugins/NetSettingPlugin"));
    QFile::copy(state.configs[3], folder + QStringLiteral("/plugins/NetSettingPlugin/NetSettingConfig.xml"));

    SimCard::loadProfile(QStringLiteral("wcdma"));
    state.logic = NetSettingUILogic::GetInstance();
    state.logic->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Setup& state = setup();
    const ConfigCard card{QStringLiteral("KV-W210"), QString(), PRODUCT_TYPE_WCDMA, false};
    NetSettingConfigParse::GetInstance()->LoadFileFor(state.configs[data[0] & 3], card, nullptr);
    usePreference((data[0] >> 2) & 3);

    // The record is handed over in storage of exactly its size, so that a
    // read past it is caught.
    const size_t recordBytes = qMin(size - 1, sizeof(_KORV_ST_PLMNLIST));
    std::vector<unsigned char> record(sizeof(_KORV_ST_PLMNLIST), 0);
    memcpy(record.data(), data + 1, recordBytes);
    const uint8_t* rest = data + 1 + recordBytes;
    const QVariantList names = simNames(rest, size - 1 - recordBytes);

    SimCard::set(QStringLiteral("pnn"), names);
    NetSettingLogicTestAccess::readSimNames(state.logic);
    state.logic->constructOpList(record.data());

    volatile size_t sink = 0;
    const ST_OPERATORLIST shown = state.logic->GetOperatorsListToDisplay();
    for (int i = 0; i < shown.nCount; ++i)
        sink = sink + size_t(shown.items[i].strOpName.size() + shown.items[i].nStatus);
    for (const ST_PLMN_INFO& row : NetSettingLogicTestAccess::rows(state.logic))
        sink = sink + size_t(state.logic->getOperatorNameFromID(row.strOpCode).size());
    for (const QVariant& name : names) {
        const QString code = name.toMap().value(QStringLiteral("code")).toString();
        sink = sink + size_t(state.logic->getOperatorNameFromID(code).size());
    }
    return 0;
}
