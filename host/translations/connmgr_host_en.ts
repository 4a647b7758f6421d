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
        <source>IDS_HOST_PAGE_GENERAL</source>
        <translation>General</translation>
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
