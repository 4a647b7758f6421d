// The data the library hands to a network callback. The callback gets a
// pointer and no length, so whatever a backend delivers goes out as a whole
// record of the event's kind (host/sdk/README.md, "Event data").
#ifndef EVENT_RECORD_H
#define EVENT_RECORD_H

#include "korv_sdk.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

namespace DeviceEvents
{
// Size of the record `event` carries: the search result's list, the
// service status of events 8 to 10; 0 for the events whose data the
// library does not define.
inline int recordSize(int event)
{
    switch (event) {
    case EVENT_NETSRV_PLMN_ALL:
        return int(sizeof(_KORV_ST_PLMNLIST));
    case EVENT_SRV_MS_AVAILABLE:
    case EVENT_SRV_MS_UNAVAILABLE:
    case EVENT_SRV_MS_NO_SERVICE:
        return int(sizeof(qint32));
    default:
        return 0;
    }
}

// `payload` as the whole record of `event`: bytes beyond the record are
// dropped, missing ones are zero, and the search result's count names no
// entry the payload did not carry whole. An empty payload stays empty (the
// callback gets null data), and so does the data of any other event.
inline QByteArray wholeRecord(int event, const QByteArray& payload)
{
    const int size = recordSize(event);
    if (size == 0 || payload.isEmpty())
        return payload;
    QByteArray record(size, '\0');
    memcpy(record.data(), payload.constData(), size_t(qMin(size, payload.size())));
    if (event == EVENT_NETSRV_PLMN_ALL) {
        auto* list = reinterpret_cast<_KORV_ST_PLMNLIST*>(record.data());
        const int entriesOffset = int(offsetof(_KORV_ST_PLMNLIST, astItems));
        const int carried =
            qBound(0, (payload.size() - entriesOffset) / int(sizeof(_KORV_ST_PLMNLIST_ITEM)), int(KORV_PLMNLIST_MAX));
        list->ucCount = static_cast<unsigned char>(qMin(int(list->ucCount), carried));
    }
    return record;
}
}

#endif
