// Small helpers for the records the logic exchanges with the device library.
// Character fields filled by the card need not end in NUL, and enumerations
// filled by the card may hold values outside their declared range.
#ifndef NETSETTING_UI_LOGIC_RECORDS_H
#define NETSETTING_UI_LOGIC_RECORDS_H

#include "korv_sdk.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace NetSettingRecords
{
// Band mask of a configuration that restricts no band (bit 30 alone).
const unsigned long long kAnyBand = 0x40000000ULL;

// The longest lists a card reports (see host/sdk/README.md): a band list
// names at most a few entries per bit of its 64-bit mask, an order list the
// orders of at most a handful of technologies. A longer list is refused as
// if the card had reported none.
const int kMaxBandEntries = 256;
const int kMaxOrderEntries = 64;

// The bytes of a fixed-size character field up to its first NUL.
inline QByteArray fieldBytes(const char* field, size_t size)
{
    return QByteArray(field, int(strnlen(field, size)));
}

inline QString orderCode(const _KORV_ST_NETCONFIGURATIONEX& record)
{
    return QString::fromLatin1(fieldBytes(record.acqOrderCode, sizeof record.acqOrderCode));
}

// Replaces the order code; the rest of the field is zero and the last byte
// always stays NUL.
inline void setOrderCode(_KORV_ST_NETCONFIGURATIONEX& record, const QString& code)
{
    memset(record.acqOrderCode, 0, sizeof record.acqOrderCode);
    const QByteArray bytes = code.toLatin1().left(int(sizeof record.acqOrderCode) - 1);
    memcpy(record.acqOrderCode, bytes.constData(), size_t(bytes.size()));
}

// The value the library stored in an enumeration, read as the integer it is.
template <typename Enum>
int rawValue(const Enum& value)
{
    static_assert(sizeof(Enum) == sizeof(int), "int-sized enumeration");
    int raw = 0;
    memcpy(&raw, &value, sizeof raw);
    return raw;
}

// The product type the library reported; a value outside the enumeration
// counts as not identified.
inline _KORV_EN_PRODUCT_TYPE knownProductType(const _KORV_EN_PRODUCT_TYPE& reported)
{
    const int raw = rawValue(reported);
    if (raw < PRODUCT_TYPE_WCDMA || raw > PRODUCT_TYPE_UNKNOWN)
        return PRODUCT_TYPE_UNKNOWN;
    return static_cast<_KORV_EN_PRODUCT_TYPE>(raw);
}

// A record with every byte zero.
template <typename Record>
Record zeroed()
{
    Record record;
    memset(&record, 0, sizeof record);
    return record;
}
}

#endif
