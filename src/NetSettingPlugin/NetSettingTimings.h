// Waiting times of the plugin. Tests may shorten them; the defaults are the
// product's.
#ifndef NETSETTING_TIMINGS_H
#define NETSETTING_TIMINGS_H

struct NetSettingTimings
{
    int registerPollMs = 1000;   // registration worker: poll interval
    int registerLimitMs = 30000; // registration worker: give up after
    int netModeWaitMs = 5000;    // mode-change worker: wait for 4101
    int searchDialogMs = 240000; // info dialog during a network search
    int resultDialogMs = 2000;   // info dialog showing a result

    static NetSettingTimings& current()
    {
        static NetSettingTimings timings;
        return timings;
    }
};

#endif
