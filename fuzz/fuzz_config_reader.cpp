// libFuzzer target: the plugin's configuration reader on any file. Each
// input is read as NetSettingConfig.xml for every product type, single- and
// multi-mode, with the device and customisation names the shipped file
// knows, and the tables the page takes are walked as the page walks them.
#include "FuzzSupport.h"
#include "NetSettingConfigParse.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace
{
// The names the shipped and test files give their device and customize
// modules; the loads of one input go through them in turn.
const char* const kDevices[] = {"KV-W210", "KV-L520", "KV-M800", "KV-T310", "KV-C150"};
const char* const kCustomizations[] = {"KV_OPALTEL", "KV_BRIGHTNET"};
const _KORV_EN_PRODUCT_TYPE kProductTypes[] = {PRODUCT_TYPE_WCDMA, PRODUCT_TYPE_CDMA, PRODUCT_TYPE_TDSCDMA,
                                               PRODUCT_TYPE_UNKNOWN};

QString inputPath()
{
    static QTemporaryDir folder;
    return folder.path() + QStringLiteral("/NetSettingConfig.xml");
}

bool writeInput(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// What the page does with an item table: every name, value and text key.
size_t walkItems(const QMap<QString, ST_ITEM>* items)
{
    size_t characters = 0;
    if (!items)
        return characters;
    for (auto it = items->constBegin(); it != items->constEnd(); ++it)
        characters += size_t(it.key().size() + it->strValue.size() + it->strLangID.size());
    return characters;
}

size_t walkSwitches(const QHash<QString, int>& switches)
{
    size_t total = 0;
    for (auto it = switches.constBegin(); it != switches.constEnd(); ++it)
        total += size_t(it.key().size()) + size_t(unsigned(it.value()));
    return total;
}

size_t walkTables(NetSettingConfigParse* reader)
{
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    size_t total = walkItems(reader->GetNetworkAccOrder()) + walkItems(reader->GetBandList(&level))
                   + walkItems(reader->GetLteBandList(&level)) + walkItems(reader->GetSyscfgexOrderType(&level))
                   + walkItems(reader->GetCdmaModes());
    total += walkSwitches(reader->GetFunctionsList()) + walkSwitches(reader->GetWCDMAFunction())
             + walkSwitches(reader->GetPageList()) + walkSwitches(reader->GetWCDMAVisiblePage())
             + walkSwitches(reader->GetCDMAVisiblePage()) + walkSwitches(reader->GetTDCDMAVisiblePage())
             + walkSwitches(reader->GetNetSearchList());
    return total + size_t(level) + size_t(reader->GetOrderType());
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputPath();
    if (!writeInput(path, data, size))
        return 0;
    NetSettingConfigParse* reader = NetSettingConfigParse::GetInstance();
    size_t load = 0;
    volatile size_t sink = 0;
    for (_KORV_EN_PRODUCT_TYPE type : kProductTypes) {
        for (bool multiMode : {false, true}) {
            const ConfigCard card{QLatin1String(kDevices[load % std::size(kDevices)]),
                                  QLatin1String(kCustomizations[load % std::size(kCustomizations)]), type, multiMode};
            ++load;
            reader->LoadFileFor(path, card, nullptr);
            sink = sink + walkTables(reader);
        }
    }
    return 0;
}
