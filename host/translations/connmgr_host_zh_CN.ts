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
        <source>IDS_HOST_PAGE_LIST</source>
        <translation>设置页面</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_GENERAL</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_APPLY_MODES</source>
        <translation>更改状态 (4102)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_BACKEND</source>
        <translation>设备库：%1</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CALL_END</source>
        <translation>结束通话 (787)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CALL_START</source>
        <translation>开始通话 (784)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CARD</source>
        <translation>数据卡</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_CLEAR_LOG</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP</source>
        <translation>拨号：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_BUSY</source>
        <translation>%1 (忙)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_IDLE</source>
        <translation>%1 (空闲)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DIALUP_SEND</source>
        <translation>发送 (529)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_DISABLE</source>
        <translation>禁用 (576)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_ENABLE</source>
        <translation>启用 (577)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_LANGUAGE</source>
        <translation>语言 (320)：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_LOG</source>
        <translation>事件日志</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODES</source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODES_TIP</source>
        <translation>提供的模式，按设备库的顺序：0 全球，1 GSM，2 CDMA，3 WCDMA，4 TD-SCDMA，5 WiMAX，6 LTE</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MODE_DONE</source>
        <translation>模式切换已完成 (4101)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MULTI_MODE</source>
        <translation>多模数据卡</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_MULTI_MODE_CARD</source>
        <translation>多模数据卡</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_NOTIFICATIONS</source>
        <translation>主机通知</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PIN_READY</source>
        <translation>PIN 已就绪</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PLUG</source>
        <translation>插入 (585)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_PROFILE</source>
        <translation>配置文件：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_RADIO</source>
        <translation>射频开启 (576 / 577)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_REGISTRATION_TAKES</source>
        <translation>注册耗时：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_REPORT_MODE_CHANGES</source>
        <translation>报告已完成的模式切换 (4101)</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SEARCH_TAKES</source>
        <translation>搜索耗时：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM</source>
        <translation>SIM 卡：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_NONE</source>
        <translation>%1 无 SIM 卡</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_NOT_READY</source>
        <translation>%1 未就绪</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_SIM_READY</source>
        <translation>%1 就绪</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE</source>
        <translation>数据卡状态</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_BAND</source>
        <translation>频段：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_CDMA_MODE</source>
        <translation>CDMA 模式：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_CURRENT_MODE</source>
        <translation>当前模式：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_DEVICE</source>
        <translation>设备：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_LTE_BAND</source>
        <translation>LTE 频段：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_ORDER_CODE</source>
        <translation>顺序代码：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_PRODUCT_TYPE</source>
        <translation>产品类型：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_PROFILE</source>
        <translation>配置文件：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_REGISTERED_ON</source>
        <translation>注册网络：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_SERVICE</source>
        <translation>服务：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_STATE_SIM_RADIO</source>
        <translation>SIM 卡 / 射频：</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_UNPLUG</source>
        <translation>拔出</translation>
    </message>
    <message>
        <source>IDS_HOST_PANEL_VIDEO_CALL_START</source>
        <translation>视频通话 (786)</translation>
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
