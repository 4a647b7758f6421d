// What the library remembers of its callers' requests that the modem does
// not keep: the registration mode last asked for, and whether a search runs
// (one at a time).
#ifndef MM_REQUEST_STATE_H
#define MM_REQUEST_STATE_H

#include "korv_sdk.h"

#include <mutex>

namespace MmInternal
{
class RequestState
{
public:
    int regMode() const;
    void setRegMode(int mode);
    bool beginSearch();
    void endSearch();

private:
    mutable std::mutex m_mutex;
    int m_regMode = KORV_REGMODE_AUTO;
    bool m_searching = false;
};
}

#endif
