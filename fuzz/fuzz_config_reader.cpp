// libFuzzer target: the plugin's configuration reader on any file. An
// input is a NetSettingConfig.xml followed by one byte that chooses the card
// it is read for: the device and customisation names (those the shipped and
// test files give their modules, or none), the product type and whether the
// card is multi-mode. Each input is loaded once, and the tables the page
// takes are walked as the page walks them. A file without the last byte
// (the shipped file, the test files) is still read, for the card its last
// character happens to choose.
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
// modules, and a card that reads as none.
const char* const kDevices[] = {"KV-W210", "KV-L520", "KV-M800", "KV-T310", "KV-C150", ""};
const char* const kCustomizations[] = {"KV_OPALTEL", "KV_BRIGHTNET", ""};
const _KORV_EN_PRODUCT_TYPE kProductTypes[] = {PRODUCT_TYPE_WCDMA, PRODUCT_TYPE_CDMA, PRODUCT_TYPE_TDSCDMA,
                                               PRODUCT_TYPE_UNKNOWN};

QString inputPath()
{
    static QTemporaryDir folder;
    return folder.path() + QStringLiteral("/NetSettingConfig.xml");
}

// The card of an input's last byte: each choice is a digit of its own.
ConfigCard cardOf(uint8_t choice)
{
    unsigned int rest = choice;
    const auto take = [&rest](size_t count) {
        const size_t digit = rest % count;
        rest /= unsigned(count);
        return digit;
    };
    ConfigCard card;
    card.deviceName = QLatin1String(kDevices[take(std::size(kDevices))]);
    card.customizeName = QLatin1String(kCustomizations[take(std::size(kCustomizations))]);
    card.productType = kProductTypes[take(std::size(kProductTypes))];
    card.multiMode = take(2) != 0;
    return card;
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
    if (size == 0)
        return 0;
    const QString path = inputPath();
    if (!writeInput(path, data, size - 1))
        return 0;
    NetSettingConfigParse* reader = NetSettingConfigParse::GetInstance();
    reader->LoadFileFor(path, cardOf(data[size - 1]), nullptr);
    volatile size_t sink = walkTables(reader);
    (void)sink;
    return 0;
}
