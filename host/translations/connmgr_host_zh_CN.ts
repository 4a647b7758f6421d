<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConnmgrHost</name>
    <message>
        <source>IDS_HOST_ABOUT</source>
        <translation>&lt;p&gt;&lt;b&gt;连接管理器&lt;/b&gt;（替代主机）&lt;/p&gt;&lt;p&gt;本主机加载网络设置插件文件，在此对话框中显示其页面，并向其传递主机的通知。主窗口中的设备面板驱动模拟数据卡。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_HOST_GENERAL_HINT</source>
        <translation>网络页面在建立时读取这些主机设置，例如重新插入数据卡时。</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_LONG</source>
        <translation>SIM 卡中的长名称</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_NETWORK</source>
        <translation>网络报告的名称</translation>
    </message>
    <message>
        <source>IDS_HOST_NAMES_SHORT</source>
        <translation>SIM 卡中的短名称</translation>
    </message>
    <message>
        <source>IDS_HOST_OFFER_AUTODIAL</source>
        <translation>提供启动时自动拨号选项</translation>
    </message>
    <message>
        <source>IDS_HOST_OFFER_ROAMING_CHECK</source>
        <translation>提供漫游检查选项</translation>
    </message>
    <message>
        <source>IDS_HOST_OPEN_SETTINGS</source>
        <translation>设置...</translation>
    </message>
    <message>
        <source>IDS_HOST_OPERATOR_NAMES</source>
        <translation>运营商名称：</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_ABOUT</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_GENERAL</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUGIN_NOT_STARTED</source>
        <translation>插件 %1 已加载，但未能启动（Init 返回 %2）。</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUGIN_STARTED</source>
        <translation>插件 %1 已启动（Init 返回 %2）。</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>IDS_HOST_TITLE</source>
        <translation>连接管理器</translation>
    </message>
</context>
</TS>
