/*
 * Keeps the registration mode and the search flag behind one mutex, held for each access.
 */
#include "MmRequestState.h"

namespace MmInternal
{
int RequestState::regMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regMode;
}

void RequestState::setRegMode(int mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_regMode = mode;
}

bool RequestState::beginSearch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Test and set under one lock: of two callers only one gets true.
    if (m_searching)
        return false;
    m_searching = true;
    return true;
}

void RequestState::endSearch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searching = false;
}
}
