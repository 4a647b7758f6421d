// The plugin's long-lived objects are single instances: a static pointer
// each, created on first use by GetInstance() (instance() for the page
// service) through obtain() below, and ended by a static Destroy() that
// deletes the instance and empties the pointer.
#ifndef NETSETTING_SINGLETON_H
#define NETSETTING_SINGLETON_H

#include "NetSettingLog.h"

#include <new>

namespace NetSettingSingleton
{
// The instance in `slot`, made by `create` when there is none yet. An
// allocation failure, of the object or of what its constructor allocates,
// is logged and leaves no instance: the caller gets null.
template <typename T, typename Create>
T* obtain(T*& slot, Create create)
{
    if (!slot) {
        try {
            slot = create();
        } catch (const std::bad_alloc&) {
            slot = nullptr;
            NS_WARN("%s : %s : %s : allocation of a single instance failed");
        }
    }
    return slot;
}
}

#endif
