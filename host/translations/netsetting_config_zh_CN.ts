<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>NetSettingPlugin</name>
    <message>
        <source>IDS_BAND_ALL</source>
        <translation>所有频段</translation>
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
        <translation>仅 CDMA 1x</translation>
    </message>
    <message>
        <source>IDS_CDMA_MODE_EVDO_ONLY</source>
        <translation>仅 EVDO</translation>
    </message>
    <message>
        <source>IDS_CDMA_MODE_HYBRID</source>
        <translation>混合模式（CDMA 1x 和 EVDO）</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_ALL</source>
        <translation>所有 LTE 频段</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B1</source>
        <translation>LTE 频段 1（2100 MHz）</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B20</source>
        <translation>LTE 频段 20（800 MHz）</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B3</source>
        <translation>LTE 频段 3（1800 MHz）</translation>
    </message>
    <message>
        <source>IDS_LTEBAND_B7</source>
        <translation>LTE 频段 7（2600 MHz）</translation>
    </message>
    <message>
        <source>IDS_ORDER_2G_ONLY</source>
        <translation>仅 2G</translation>
    </message>
    <message>
        <source>IDS_ORDER_2G_PREFERRED</source>
        <translation>2G 优先</translation>
    </message>
    <message>
        <source>IDS_ORDER_3G_ONLY</source>
        <translation>仅 3G</translation>
    </message>
    <message>
        <source>IDS_ORDER_3G_PREFERRED</source>
        <translation>3G 优先</translation>
    </message>
    <message>
        <source>IDS_ORDER_AUTO</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>IDS_ORDER_GSM_ONLY</source>
        <translation>仅 GSM</translation>
    </message>
    <message>
        <source>IDS_ORDER_GSM_PREFERRED</source>
        <translation>GSM 优先</translation>
    </message>
    <message>
        <source>IDS_ORDER_LTE_ONLY</source>
        <translation>仅 LTE</translation>
    </message>
    <message>
        <source>IDS_ORDER_LTE_PREFERRED</source>
        <translation>LTE 优先</translation>
    </message>
    <message>
        <source>IDS_ORDER_TDSCDMA_ONLY</source>
        <translation>仅 TD-SCDMA</translation>
    </message>
    <message>
        <source>IDS_ORDER_TDSCDMA_PREFERRED</source>
        <translation>TD-SCDMA 优先</translation>
    </message>
</context>
</TS>
