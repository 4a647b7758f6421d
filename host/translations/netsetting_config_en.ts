<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>NetSettingPlugin</name>
    <message>
        <source>IDS_BAND_ALL</source>
        <translation>All bands</translation>
    </message>
    <message>
        <source>IDS_BAND_GSM1800</source>
        <translation>GSM 1800 MHz</translation>
    </message>
    <message>
        <source>IDS_BAND_GSM900</source>
        <translation>GSM 900 MHz</translation>
    </message>
    <message>
        <source>IDS_BAND_WCDMA2100</source>
        <translation>WCDMA 2100 MHz</translation>
    </message>
    <message>
        <source>IDS_BAND_WCDMA850</source>
        <translation>WCDMA 850 MHz</translation>
    </message>
    <message>
        <source>IDS_BAND_WCDMA900</source>
        <translation>WCDMA 900 MHz</translation>
    </message>
    <message>
        <source>IDS_CDMA_MODE_CDMA_ONLY</source>
        <translation>CDMA 1x only</translation>
    </message>
    <message>
        <source>IDS_CDMA_MODE_EVDO_ONLY</source>
        <translation>EVDO only</translation>
    </message>
    <message>
        <source>IDS_CDMA_MODE_HYBRID</source>
        <translation>Hybrid (CDMA 1x and EVDO)</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_ALL</source>
        <translation>All LTE bands</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B1</source>
        <translation>LTE band 1 (2100 MHz)</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B20</source>
        <translation>LTE band 20 (800 MHz)</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B3</source>
        <translation>LTE band 3 (1800 MHz)</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B7</source>
        <translation>LTE band 7 (2600 MHz)</translation>
    </message>
    <message>
        <source>IDS_ORDER_2G_ONLY</source>
        <translation>2G only</translation>
    </message>
    <message>
        <source>IDS_ORDER_2G_PREFERRED</source>
        <translation>2G preferred</translation>
    </message>
    <message>
        <source>IDS_ORDER_3G_ONLY</source>
        <translation>3G only</translation>
    </message>
    <message>
        <source>IDS_ORDER_3G_PREFERRED</source>
        <translation>3G preferred</translation>
    </message>
    <message>
        <source>IDS_ORDER_AUTO</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>IDS_ORDER_GSM_ONLY</source>
        <translation>GSM only</translation>
    </message>
    <message>
        <source>IDS_ORDER_GSM_PREFERRED</source>
        <translation>GSM preferred</translation>
    </message>
    <message>
        <source>IDS_ORDER_LTE_ONLY</source>
        <translation>LTE only</translation>
    </message>
    <message>
        <source>IDS_ORDER_LTE_PREFERRED</source>
        <translation>LTE preferred</translation>
    </message>
    <message>
        <source>IDS_ORDER_TDSCDMA_ONLY</source>
        <translation>TD-SCDMA only</translation>
    </message>
    <message>
        <source>IDS_ORDER_TDSCDMA_PREFERRED</source>
        <translation>TD-SCDMA preferred</translation>
    </message>
</context>
</TS>
