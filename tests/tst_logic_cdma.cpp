// CDMA preferred mode: the dedicated calls of a single-mode card and the
// order code of a multi-mode card, both ways.
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetConfigWrites.h"
#include "NetSettingUILogic.h"
#include "TestSupport.h"

#include <QtTest>

#include <cstring>

namespace
{
using NetConfigWrites::writtenRecord;

// Each entry of the list carries a key, a number and a display text. The entries stand in the
// order c, a, b, and the last one has an empty text, so a passing test shows that sorting and
// empty texts are both handled.
const QString kCdmaConfig = ConfigXml::commonModule(
    QStringLiteral("CDMA"), ConfigXml::list(QStringLiteral("netselect"),
                                            {{"c", "8", "IDS_HYBRID"}, {"a", "2", "IDS_CDMA_ONLY"}, {"b", "4", ""}}));

// Every byte of the record after the order code field is zero.
bool restIsZero(const _KORV_ST_NETCONFIGURATIONEX& record)
{
    // The scan starts at the size of acqOrderCode, which equals the offset of the next byte only
    // while that field is the first member of the record.
    const char* bytes = reinterpret_cast<const char*>(&record);
    for (size_t i = sizeof record.acqOrderCode; i < sizeof record; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Gives the value that the last SetCDMAPrefMod call passed to the library. Without such a call, or
// with a record of another size, it stays -1, which no row expects, so a missing write fails the
// comparison.
int writtenPrefMode()
{
    const QByteArray raw = SimCard::lastRecord(QStringLiteral("SetCDMAPrefMod"));
    qint32 value = -1;
    if (raw.size() == int(sizeof value))
        memcpy(&value, raw.constData(), sizeof value);
    return value;
}

typedef QMap<QString, QString> DisplayMap;
}

// Qt Test runs init() and cleanup() around every data row, so each row starts with the "cdma"
// profile and a new logic instance. The multi-mode tests reset the environment once more with
// their own profile before they touch the logic.
class TestLogicCdma : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetEnvironment(QStringLiteral("cdma")); }
    void cleanup() { NetSettingUILogic::GetInstance()->Destroy(); }

    void modesFromConfiguration();
    void modesRefused();

    void singleModeRead_data();
    void singleModeRead();
    void singleModeReadFails();
    void readNeedsTarget();
    void singleModeWrite_data();
    void singleModeWrite();
    void singleModeWriteFails();

    void multiModeRead_data();
    void multiModeRead();
    void multiModeReadFails();
    void multiModeWrite_data();
    void multiModeWrite();
    void multiModeWriteFails();
    void statusFailureMeansSingleMode();
};

void TestLogicCdma::modesFromConfiguration()
{
    // The configuration has to be in place before Init(), because Init() is what reads it.
    TestSupport::usePluginConfig(kCdmaConfig);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The map is filled beforehand to show that GetCdmaModes() merges: "a" is overwritten by the
    // configured text, while the unknown key "z" survives.
    DisplayMap modes{{"a", "stale"}, {"z", "kept"}};
    QCOMPARE(logic->GetCdmaModes(&modes), 0);
    const DisplayMap expected{{"a", "IDS_CDMA_ONLY"}, {"b", ""}, {"c", "IDS_HYBRID"}, {"z", "kept"}};
    QCOMPARE(modes, expected);
    QCOMPARE(modes.keys(), (QStringList{"a", "b", "c", "z"}));
}

void TestLogicCdma::modesRefused()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    DisplayMap modes;
    // Before Init() there is no configuration, which gives 23. After Init() the same code can only
    // come from the null target.
    QCOMPARE(logic->GetCdmaModes(&modes), 23);
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->GetCdmaModes(nullptr), 23);
    // Status 2 means the device is not ready. That is reported as 53, and the caller's map must
    // keep its single entry.
    SimCard::set(QStringLiteral("devStatus"), 2);
    modes.insert("x", "y");
    QCOMPARE(logic->GetCdmaModes(&modes), 53);
    QCOMPARE(modes, (DisplayMap{{"x", "y"}}));
}

void TestLogicCdma::singleModeRead_data()
{
    // The library's values 2, 4 and 8 become the page's 1, 2 and 3. Whatever else the card
    // reports, such as 1 or 100, becomes 0.
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("page");
    QTest::newRow("2: CDMA only") << 2 << 1;
    QTest::newRow("4: EVDO only") << 4 << 2;
    QTest::newRow("8: hybrid") << 8 << 3;
    QTest::newRow("1: none") << 1 << 0;
    QTest::newRow("0: none") << 0 << 0;
    QTest::newRow("100: none") << 100 << 0;
}

void TestLogicCdma::singleModeRead()
{
    QFETCH(int, library);
    QFETCH(int, page);
    SimCard::set(QStringLiteral("cdmaPrefMode"), library);
    // Starting from hybrid, the rows that expect another mode also prove that the target is
    // written.
    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_HYBRID;
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCDMAPrefMode(&mode), 0);
    QCOMPARE(int(mode), page);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx")), 0);
}

void TestLogicCdma::singleModeReadFails()
{
    // The failure is armed for one call only. The read returns 1 and must leave the caller's mode
    // as it was.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetCDMAPrefMod"));
    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_EVDO_ONLY;
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCDMAPrefMode(&mode), 1);
    QCOMPARE(mode, CDMAPREFMODE_EVDO_ONLY);
}

void TestLogicCdma::readNeedsTarget()
{
    // The counters are cleared so that the zero below shows that a null target is rejected before
    // the card is asked.
    SimCard::resetCallCounts();
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCDMAPrefMode(nullptr), 23);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetCDMAPrefMod")), 0);
}

void TestLogicCdma::singleModeWrite_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("result");
    QTest::newRow("CDMA only") << 1 << 2 << 0;
    QTest::newRow("EVDO only") << 2 << 4 << 0;
    QTest::newRow("hybrid") << 3 << 8 << 0;
    // Outside 1..3 the library gets 0, which the card refuses.
    QTest::newRow("none") << 0 << 0 << 1;
    QTest::newRow("7") << 7 << 0 << 1;
}

void TestLogicCdma::singleModeWrite()
{
    QFETCH(int, page);
    QFETCH(int, library);
    QFETCH(int, result);
    // The card starts at 2, so a refused write can be recognised: page value 7 sends 0, the result
    // is 1 and the card still holds 2.
    SimCard::set(QStringLiteral("cdmaPrefMode"), 2);
    QCOMPARE(NetSettingUILogic::GetInstance()->SetCDMAPrefMode(static_cast<_EN_NETSETTING_CDMAPREFMODE>(page)), result);
    // This checks what was sent, apart from what the card kept. The "CDMA only" row needs it,
    // since writing 2 over 2 changes nothing on the card.
    QCOMPARE(writtenPrefMode(), library);
    QCOMPARE(SimCard::get(QStringLiteral("cdmaPrefMode")).toInt(), result == 0 ? library : 2);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx")), 0);
}

void TestLogicCdma::singleModeWriteFails()
{
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetCDMAPrefMod"));
    QCOMPARE(NetSettingUILogic::GetInstance()->SetCDMAPrefMode(CDMAPREFMODE_HYBRID), 1);
}

void TestLogicCdma::multiModeRead_data()
{
    // The code is matched as a whole: "04" is CDMA only, "07" EVDO only, and both together in
    // either order hybrid. "040" gives none although it begins with "04".
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("page");
    QTest::newRow("04") << "04" << 2 << 1;
    QTest::newRow("07") << "07" << 4 << 2;
    QTest::newRow("0407") << "0407" << 8 << 3;
    QTest::newRow("0704") << "0704" << 8 << 3;
    QTest::newRow("030201") << "030201" << 0 << 0;
    QTest::newRow("040") << "040" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestLogicCdma::multiModeRead()
{
    QFETCH(QString, code);
    QFETCH(int, library);
    QFETCH(int, page);
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    SimCard::set(QStringLiteral("acqOrderCode"), code);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    _KORV_EN_CDMAPREFMODE sub = KORV_CDMAPREFMODE_EVDO_ONLY;
    // Both getters work from the same order code but answer in different values. "0704" gives 8
    // here, in the library's numbering, and 3 from GetCDMAPrefMode() below, in the page's.
    QCOMPARE(logic->GetCurrentCDMASubNetMode(&sub), 0);
    QCOMPARE(int(sub), library);
    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_EVDO_ONLY;
    QCOMPARE(logic->GetCDMAPrefMode(&mode), 0);
    QCOMPARE(int(mode), page);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetCDMAPrefMod")), 0);
}

void TestLogicCdma::multiModeReadFails()
{
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    SimCard::set(QStringLiteral("acqOrderCode"), QStringLiteral("0407"));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    _KORV_EN_CDMAPREFMODE sub = KORV_CDMAPREFMODE_HYBRID;
    // On failure this getter overwrites its target with the "none" mode, unlike GetCDMAPrefMode(),
    // which leaves the target alone.
    QCOMPARE(logic->GetCurrentCDMASubNetMode(&sub), 1);
    QCOMPARE(sub, KORV_CDMAPREFMODE_NONE);
    // No mode was obtained: an error, the caller's value untouched.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_EVDO_ONLY;
    QCOMPARE(logic->GetCDMAPrefMode(&mode), 1);
    QCOMPARE(mode, CDMAPREFMODE_EVDO_ONLY);
}

void TestLogicCdma::multiModeWrite_data()
{
    // Hybrid is written as "0407", although reading accepts "0704" as well.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("result");
    QTest::newRow("CDMA only") << 1 << "04" << 0;
    QTest::newRow("EVDO only") << 2 << "07" << 0;
    QTest::newRow("hybrid") << 3 << "0407" << 0;
    // The card refuses an empty order code.
    QTest::newRow("none") << 0 << "" << 1;
}

void TestLogicCdma::multiModeWrite()
{
    QFETCH(int, page);
    QFETCH(QString, code);
    QFETCH(int, result);
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    QCOMPARE(NetSettingUILogic::GetInstance()->SetCDMAPrefMode(static_cast<_EN_NETSETTING_CDMAPREFMODE>(page)), result);
    const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
    // The QByteArray ends at the first zero byte of the field, so the "none" row compares two
    // empty strings.
    QCOMPARE(QByteArray(record.acqOrderCode), code.toLatin1());
    QVERIFY(restIsZero(record));
    // The record is sent without reading the current one first, and so all its other fields go out
    // as zero.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx")), 0);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_SetCDMAPrefMod")), 0);
    if (result == 0)
        QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), code);
}

void TestLogicCdma::multiModeWriteFails()
{
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
    QCOMPARE(NetSettingUILogic::GetInstance()->SetCDMAPrefMode(CDMAPREFMODE_HYBRID), 1);
    // The armed failure was used up by the call before, so this write, which takes the library's
    // own mode value, succeeds.
    QCOMPARE(NetSettingUILogic::GetInstance()->SetCurrentCDMASubNetMode(KORV_CDMAPREFMODE_HYBRID), 0);
}

void TestLogicCdma::statusFailureMeansSingleMode()
{
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    // The value 4 is what the dedicated call returns, so reading EVDO only from a multi-mode card
    // shows that the logic fell back to the single-mode path.
    SimCard::set(QStringLiteral("cdmaPrefMode"), 4);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_NONE;
    QCOMPARE(logic->GetCDMAPrefMode(&mode), 0);
    QCOMPARE(mode, CDMAPREFMODE_EVDO_ONLY);
    // The status is queried anew by each read and write, so the failure has to be armed again for
    // the write.
    SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    QCOMPARE(logic->SetCDMAPrefMode(CDMAPREFMODE_CDMA_ONLY), 0);
    QCOMPARE(writtenPrefMode(), 2);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx")), 0);
}

QTEST_MAIN(TestLogicCdma)
#include "tst_logic_cdma.moc"
