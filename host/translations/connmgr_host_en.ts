<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ConnmgrHost</name>
    <message>
        <source>IDS_HOST_ABOUT</source>
        <translation>&lt;p&gt;&lt;b&gt;Connection manager&lt;/b&gt; (stand-in host)&lt;/p&gt;&lt;p&gt;This host loads the network-settings plugin file, shows its page in this dialog and passes it the host's notifications. The device panel beside the main window drives the simulated data card.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_HOST_GENERAL_HINT</source>
        <translation>The network page reads these host settings when it is built, for example when the card is plugged in again.</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_LONG</source>
        <translation>Long names from the SIM</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_NETWORK</source>
        <translation>Names the network reports</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_SHORT</source>
        <translation>Short names from the SIM</translation>
    </message>
    <message>
        <source>IDS_HOST_OFFER_AUTODIAL</source>
        <translation>Offer auto-dial on start</translation>
    </message>
    <message>
        <source>IDS_HOST_OFFER_ROAMING_CHECK</source>
        <translation>Offer the roaming check</translation>
    </message>
    <message>
        <source>IDS_HOST_OPEN_SETTINGS</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>IDS_HOST_OPERATOR_NAMES</source>
        <translation>Operator names:</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_ABOUT</source>
        <translation>About</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_LIST</source>
        <translation>Settings pages</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_GENERAL</source>
        <translation>General</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_APPLY_MODES</source>
        <translation>Change status (4102)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_BACKEND</source>
        <translation>Device library: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CALL_END</source>
        <translation>End call (787)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CALL_START</source>
        <translation>Start call (784)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CARD</source>
        <translation>Data card</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CLEAR_LOG</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP</source>
        <translation>Dial-up:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_BUSY</source>
        <translation>%1 (busy)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_IDLE</source>
        <translation>%1 (idle)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_SEND</source>
        <translation>Send (529)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DISABLE</source>
        <translation>Disable (576)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_ENABLE</source>
        <translation>Enable (577)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_LANGUAGE</source>
        <translation>Language (320):</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_LOG</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODES</source>
        <translation>Modes:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODES_TIP</source>
        <translation>Modes offered, in the library's order: 0 global, 1 GSM, 2 CDMA, 3 WCDMA, 4 TD-SCDMA, 5 WiMAX, 6 LTE</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODE_DONE</source>
        <translation>Mode change finished (4101)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MULTI_MODE</source>
        <translation>Multi-mode card</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MULTI_MODE_CARD</source>
        <translation>Multi-mode card</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_NOTIFICATIONS</source>
        <translation>Host notifications</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PIN_READY</source>
        <translation>PIN ready</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PLUG</source>
        <translation>Plug in (585)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PROFILE</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_RADIO</source>
        <translation>Radio on (576 / 577)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_REGISTRATION_TAKES</source>
        <translation>Registration takes:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_REPORT_MODE_CHANGES</source>
        <translation>Report finished mode changes (4101)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SEARCH_TAKES</source>
        <translation>Search takes:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM</source>
        <translation>SIM:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_NONE</source>
        <translation>%1 no SIM</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_NOT_READY</source>
        <translation>%1 not ready</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_READY</source>
        <translation>%1 ready</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE</source>
        <translation>Card state</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_BAND</source>
        <translation>Band:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_CDMA_MODE</source>
        <translation>CDMA mode:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_CURRENT_MODE</source>
        <translation>Current mode:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_DEVICE</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_LTE_BAND</source>
        <translation>LTE band:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_ORDER_CODE</source>
        <translation>Order code:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_PRODUCT_TYPE</source>
        <translation>Product type:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_PROFILE</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_REGISTERED_ON</source>
        <translation>Registered on:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_SERVICE</source>
        <translation>Service:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_SIM_RADIO</source>
        <translation>SIM / radio:</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_UNPLUG</source>
        <translation>Unplug</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_VIDEO_CALL_START</source>
        <translation>Video call (786)</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUGIN_NOT_STARTED</source>
        <translation>Plugin %1 loaded, but it did not start (Init returned %2).</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUGIN_STARTED</source>
        <translation>Plugin %1 started (Init returned %2).</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>IDS_HOST_TITLE</source>
        <translation>Connection manager</translation>
    </message>
</context>
</TS>
