// One run of the stand-in host, for the host application's tests and the
// page benchmarks alike: the host application started on a card profile
// (and a customisation file), with its Settings dialog on the plugin's
// page, its device panel and short card delays; widgets found by object
// name in any window of the process.
#ifndef HOST_RUN_H
#define HOST_RUN_H

#include "DevicePanel.h"
#include "HostApplication.h"
#include "SettingsDialog.h"

#include <QApplication>
#include <QString>

namespace HostAppFixture
{
// Short card delays, so that searches and registrations finish quickly.
const int kCardDelayMs = 50;

// The first widget of that object name in any window of the process.
template <class T>
T* findWidget(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && qobject_cast<T*>(window))
            return qobject_cast<T*>(window);
        if (T* child = window->findChild<T*>(name))
            return child;
    }
    return nullptr;
}

class HostRun
{
public:
    explicit HostRun(const QString& profile, const QString& configFile = QString(), int cardDelayMs = kCardDelayMs)
        : HostRun(optionsFor(profile, configFile), cardDelayMs)
    {}
    // A run opened on the view the options name (--tab, --advanced, --page).
    explicit HostRun(const HostOptions& options, int cardDelayMs = kCardDelayMs) : m_options(options)
    {
        m_started = m_app.start(m_options);
        if (m_started)
            m_app.devicePanel()->setDelays(cardDelayMs, cardDelayMs);
        settle();
    }

    bool started() const { return m_started; }
    HostApplication& app() { return m_app; }
    SettingsDialog* dialog() const { return m_app.settingsDialog(); }
    DevicePanel* panel() const { return m_app.devicePanel(); }

    template <class T>
    T* find(const QString& name) const
    {
        return findWidget<T>(name);
    }

    // Runs the event loop for a short while, the card's events included.
    static void settle() { HostApplication::settle(30); }
    // Runs the event loop until nothing is left to do, every window is
    // painted and no worker thread runs (at most 5 s).
    static void settleUntilPainted() { HostApplication::settleUntilPainted({}, 5000); }

    bool logContains(const QString& text) const
    {
        for (const QString& line : panel()->logLines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static HostOptions optionsFor(const QString& profile, const QString& configFile)
    {
        HostOptions options;
        options.profile = profile;
        options.configFile = configFile;
        return options;
    }

    HostOptions m_options;
    HostApplication m_app;
    bool m_started = false;
};
}

#endif
