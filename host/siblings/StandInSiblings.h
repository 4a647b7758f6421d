// Stand-ins of the host's sibling plugins (device manager, notification
// service, call UI, dial-up UI), registered in the host's plugin container.
#ifndef STAND_IN_SIBLINGS_H
#define STAND_IN_SIBLINGS_H

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

struct StandInPost
{
    QString targetClsid;
    unsigned int id;
    unsigned int wParam;
    unsigned int lParam;
};

namespace StandInSiblings
{
// Interface number under which a notification receiver (an object
// implementing INotify) is looked up in the container by its CLSID, both for
// posts to a CLSID and for broadcasts to a subscriber.
enum
{
    RECEIVER_INTERFACE = 0
};

// Registers the four stand-ins in Startup::GetPluginContainer().
void registerAll();
void unregisterAll();

// Notification service: what was registered and posted.
QList<QPair<QString, unsigned int>> registrations();
QList<StandInPost> posts();
void clearPosts();
// Called for every post, on the posting thread (the host application logs
// them); an empty function removes the observer.
void setPostObserver(std::function<void(const StandInPost&)> observer);
// Broadcasts message `id` to every plugin that registered for it.
void broadcast(unsigned int id, unsigned int wParam, unsigned int lParam);

// Call UI and dial-up UI answers.
void setInCall(bool inCall);
void setDialupState(unsigned int state);

// Device manager: IsDeviceAvailable follows the simulated card's "present"
// and "devStatus"; IsPinReady its "pinReady" (on the ModemManager backend:
// the modem's device status and SIM status). checkPINWithWin7 is counted.
int checkPinCalls();
// Remove the device manager from the container (absent-sibling tests).
void setDeviceMgrRegistered(bool registered);
}

#endif
