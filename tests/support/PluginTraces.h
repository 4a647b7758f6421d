// Switches the plugin's trace lines on or off, its warnings on, for a test
// that checks log texts, over whatever QT_LOGGING_RULES or the logging rules
// say (the environment's rules would override
// QLoggingCategory::setFilterRules), until release() hands the category
// back to the rules.
#ifndef PLUGIN_TRACES_H
#define PLUGIN_TRACES_H

#include "NetSettingLog.h"

#include <QLoggingCategory>
#include <QtGlobal>

class PluginTraces
{
public:
    static void set(bool on)
    {
        state().on = on;
        // The filter runs under the logging registry's lock: the category
        // is made before, its first use would register it under that lock.
        state().category = &lcNetSetting();
        // Installing the filter applies it to every category at once.
        release();
        state().installed = true;
        state().previous = QLoggingCategory::installFilter(filter);
    }

    static void release()
    {
        if (!state().installed)
            return;
        state().installed = false;
        QLoggingCategory::installFilter(state().previous);
    }

private:
    struct State
    {
        bool on = true;
        bool installed = false;
        QLoggingCategory::CategoryFilter previous = nullptr;
        const QLoggingCategory* category = nullptr;
    };

    static State& state()
    {
        static State current;
        return current;
    }

    static void filter(QLoggingCategory* category)
    {
        if (state().previous)
            state().previous(category);
        if (category == state().category) {
            category->setEnabled(QtDebugMsg, state().on);
            category->setEnabled(QtWarningMsg, true);
        }
    }
};

#endif
