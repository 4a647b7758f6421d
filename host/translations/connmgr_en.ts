<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>NetSettingPlugin</name>
    <message>
        <source>IDS_ADVANCED</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>IDS_APPLY</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>IDS_AUTODIAL_ON_START</source>
        <translation>Connect automatically on start</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>IDS_CDMA_ONLY</source>
        <translation>CDMA only</translation>
    </message>
    <message>
        <source>IDS_EVDO_ONLY</source>
        <translation>EVDO only</translation>
    </message>
    <message>
        <source>IDS_GROUP_NETSELECT</source>
        <translation>Network Selection</translation>
    </message>
    <message>
        <source>IDS_HYBRID</source>
        <translation>Hybrid (CDMA and EVDO)</translation>
    </message>
    <message>
        <source>IDS_MULTINET_CHANGENETMODE_FAILED</source>
        <translation>The network mode could not be changed.</translation>
    </message>
    <message>
        <source>IDS_MULTINET_CHANGENETMODE_WAIT</source>
        <translation>Changing the network mode, please wait...</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_CDMA</source>
        <translation>CDMA</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_GLOBAL</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_LTE</source>
        <translation>LTE</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_TD_SCDMA</source>
        <translation>TD-SCDMA</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_WCDMA</source>
        <translation>WCDMA</translation>
    </message>
    <message>
        <source>IDS_MULTINET_NETMODE_WiMAX</source>
        <translation>WiMAX</translation>
    </message>
    <message>
        <source>IDS_NETSTATUS</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>IDS_NETSTATUS_ENABLE</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>IDS_NETSTATUS_FORBIDDEN</source>
        <translation>Forbidden</translation>
    </message>
    <message>
        <source>IDS_NETSTATUS_REGISTERED</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>IDS_NETSTATUS_UNKNOWN</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>IDS_NETWORKMODE</source>
        <translation>Network Mode</translation>
    </message>
    <message>
        <source>IDS_NET_SELECT</source>
        <translation>Network Type</translation>
    </message>
    <message>
        <source>IDS_NO</source>
        <translation>No</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_ORDER</source>
        <translation>Network type:</translation>
    </message>
    <message>
        <source>IDS_PLEASE_WAIT</source>
        <translation>Searching for networks, please wait...</translation>
    </message>
    <message>
        <source>IDS_PROMPT</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>IDS_REFRESH</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>IDS_REGISTER_FAILED</source>
        <translation>Registration on the selected network failed. Go back to the previous network?</translation>
    </message>
    <message>
        <source>IDS_REGISTER_FAILED_TO_AUTO</source>
        <translation>Registration on the selected network failed. Switch to automatic registration?</translation>
    </message>
    <message>
        <source>IDS_REGISTER_FAILED_TO_EXIT</source>
        <translation>Registration on the selected network failed. The program will now leave this page.</translation>
    </message>
    <message>
        <source>IDS_REGISTER_SUCCESS</source>
        <translation>Registered on the network successfully.</translation>
    </message>
    <message>
        <source>IDS_REGISTER_TIMEOUT</source>
        <translation>Returning to the previous network failed.</translation>
    </message>
    <message>
        <source>IDS_REGISTER_WAIT</source>
        <translation>Registering on the network, please wait...</translation>
    </message>
    <message>
        <source>IDS_ROAM</source>
        <translation>Check roaming status on connect</translation>
    </message>
    <message>
        <source>IDS_SAVE_FAILED</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>IDS_SETTING_ALL_BAND</source>
        <translation>All bands</translation>
    </message>
    <message>
        <source>IDS_SETTING_BUTTON_REGISTER</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>IDS_SETTING_NAME</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>IDS_SETTING_QUERY_USER_TO_CHANGEMODE</source>
        <translation>Changing the network mode will interrupt the card for a moment. Change it now?</translation>
    </message>
    <message>
        <source>IDS_SETTING_QUERY_USER_TO_SAVE</source>
        <translation>The settings have been changed. Save them now?</translation>
    </message>
    <message>
        <source>IDS_SETTING_RADIO_NETWORK_SEARCH_HAND</source>
        <translation>Register manually</translation>
    </message>
    <message>
        <source>IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO</source>
        <translation>Register automatically</translation>
    </message>
    <message>
        <source>IDS_SETTING_STATIC_BAND</source>
        <translation>Band:</translation>
    </message>
    <message>
        <source>IDS_SETTING_STATIC_GROUP_SEARCH</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>IDS_SETTING_STATIC_LTEBAND</source>
        <translation>LTE band:</translation>
    </message>
    <message>
        <source>IDS_SETTING_TRADE_NAME</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>Yes</translation>
    </message>
</context>
</TS>
