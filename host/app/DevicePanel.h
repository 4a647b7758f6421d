// The stand-in host's device panel: drives the simulated data card, sends
// the host's notifications to the plugin, shows the card's live state and
// logs what the plugin posts and which device-library calls it makes.
#ifndef HOST_APP_DEVICE_PANEL_H
#define HOST_APP_DEVICE_PANEL_H

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class PluginHost;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

class DevicePanel : public QWidget
{
    Q_OBJECT

public:
    // Time from the card's mode-changing write to the host's 4101.
    static const int kModeChangeReportMs = 300;
    static const int kPollMs = 250;

    explicit DevicePanel(PluginHost* host, QWidget* parent = nullptr);

    // The card. Plugging in loads `profile` (keeping the panel's delays),
    // plugs the card in and tells the plugin (585).
    void plugIn(const QString& profile);
    void unplug();
    void setSimStatus(int status);
    void setPinReady(bool ready);
    // The radio; the page is disabled (576) or enabled (577) to follow it.
    void setRadioOn(bool on);
    void setDelays(int searchMs, int registerMs);

    // The host's notifications.
    void startCall(bool video);
    void endCall();
    void setDialupState(unsigned int state, unsigned int lParam);
    void setPageEnabled(bool enabled);
    void setLanguage(const QString& language);
    // Multi-mode status of the card ("multiMode", "modes") and 4102.
    void setMultiModeStatus(bool multiMode, const QList<int>& modes);
    void sendModeChangeDone();
    // Whether a mode-changing write of a multi-mode card is answered with
    // 4101 after kModeChangeReportMs.
    void setReportModeChanges(bool report);

    // Reads the card's state and the call counters now (the timer does it
    // every kPollMs).
    void poll();
    void log(const QString& line);
    QStringList logLines() const;
    // The live-state text shown for a state key ("acqOrderCode", ...).
    QString stateText(const QString& key) const;
    // The panel's own texts in the current language; the log and the
    // card's state stay as the library and the plugin name them.
    void retranslate();

signals:
    void languageChanged(const QString& language);

private:
    // A widget whose text (a group's title) is the host text `key`.
    struct PanelText
    {
        QWidget* widget;
        const char* key;
    };
    template <typename Widget>
    Widget* translated(Widget* widget, const char* key);
    QLabel* label(const char* key, QWidget* parent);
    QPushButton* button(const QString& name, const char* key, const std::function<void()>& action);
    QCheckBox* checkBox(const QString& name, const char* key, QWidget* parent);

    QWidget* buildCardGroup();
    QWidget* buildHostGroup();
    QWidget* buildMultiModeGroup();
    QWidget* buildMultiModeSimulation(QWidget* parent);
    QWidget* buildStateGroup();
    QWidget* buildLogGroup();
    void addStateRow(QFormLayout* form, const QString& key, const char* labelKey);
    void logPost(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam);
    void logNotification(unsigned int id, unsigned int wParam, unsigned int lParam, int result);
    void pollState();
    void pollLibraryCalls();
    void watchModeChange();
    void watchModem();
    void resetCallBaseline();
    void syncControlsFromCard();

    PluginHost* m_host;
    // The simulated card runs (else ModemManager: the card's controls hide).
    bool m_simulated = true;
    QLabel* m_backend = nullptr;
    QList<QWidget*> m_simulationControls;
    QList<PanelText> m_texts;
    int m_arrivals = 0;
    int m_modeChangesFinished = 0;
    QTimer* m_pollTimer;
    QComboBox* m_profile = nullptr;
    QComboBox* m_simStatus = nullptr;
    QCheckBox* m_pinReady = nullptr;
    QCheckBox* m_radio = nullptr;
    QSpinBox* m_searchDelay = nullptr;
    QSpinBox* m_registerDelay = nullptr;
    QComboBox* m_dialupState = nullptr;
    QSpinBox* m_dialupParam = nullptr;
    QComboBox* m_language = nullptr;
    QCheckBox* m_multiMode = nullptr;
    QLineEdit* m_modes = nullptr;
    QCheckBox* m_reportModeChanges = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QMap<QString, QLabel*> m_stateLabels;
    QHash<QString, int> m_callCounts;
    int m_modeWrites = 0;
    int m_lastMode = -1;
};

#endif
