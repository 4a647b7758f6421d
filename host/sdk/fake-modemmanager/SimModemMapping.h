// How the fake service presents the simulated card in the modem service's
// terms, and how the service's requests become the card's own settings.
// Everything works on a snapshot of the card's state keys (the control
// API's vocabulary); no function here touches the bus or the card.
#ifndef SIM_MODEM_MAPPING_H
#define SIM_MODEM_MAPPING_H

#include "ModemManagerDBusTypes.h"

#include <QString>
#include <QVariantMap>

namespace SimModemMapping
{
// The state keys the mapping reads, as SimCard::get returns them.
QVariantMap readCardState();

// Capabilities (MMModemCapability): what the card is now and, for a
// multi-mode card, one combination per mode it offers.
uint capabilitiesOfCardMode(int cardMode);
uint currentCapabilities(const QVariantMap& card);
MmUintList supportedCapabilities(const QVariantMap& card);
bool isCdmaOnly(uint capabilities);
bool has3gpp(uint capabilities);
// Card mode a capability request selects (-1: none); a multi-mode card
// keeps its current mode when that one already has these capabilities.
int cardModeForCapabilities(const QVariantMap& card, uint capabilities);
// An order code from "supportedOrders" that makes a multi-mode card take
// `cardMode` (empty: none).
QString orderCodeForCardMode(const QVariantMap& card, int cardMode);

// Modes (MMModemMode): an order code is its technologies allowed, the
// first one preferred when there are several; a code naming none of GSM,
// UTRAN and E-UTRAN allows all of the card's technologies. A CDMA-only card
// presents its preferred mode: 1x as 2G, EVDO as 3G, hybrid as both.
MmModes modesOfOrderCode(const QString& code, uint allTechnologies);
MmModesList supportedModes(const QVariantMap& card);
MmModes currentModes(const QVariantMap& card);
// The first supported order code that presents as `modes` (empty: none).
// "Any" allowed modes stand for all of the card's technologies.
QString orderCodeForModes(const QVariantMap& card, MmModes modes);
// CDMA preferred mode for `modes` on a CDMA-only card (0: none).
int cdmaPrefModeForModes(MmModes modes);

// Bands (MMModemBand), from the names of the card's band list entries;
// entries the service has no band value for are not presented. A card
// without such entries is a modem whose bands the service could not load:
// both lists are the one "unknown" band, and its bands cannot be set.
bool hasBands(const QVariantMap& card);
MmUintList supportedBands(const QVariantMap& card);
// The bands the stored masks select; an "All Bands" mask selects every
// supported band, as the service reports "any".
MmUintList currentBands(const QVariantMap& card);
// Masks for SetNetConfigurationEx: 0x40000000 (keep) for a list that the
// request names no band of; false when a band is not supported.
bool bandMasks(const QVariantMap& card, const MmUintList& bands, unsigned long long& band, unsigned long long& lteBand);
constexpr unsigned long long keepBand = 0x40000000ULL;

// Registration and radio.
uint accessTechnologiesOf(int cardAct);
uint accessTechnologies(const QVariantMap& card);
bool isRegistered(const QVariantMap& card);
uint registrationState(const QVariantMap& card, bool searching);
QString registeredOperatorName(const QVariantMap& card);
int modemState(const QVariantMap& card, bool searching);
uint unlockRequired(const QVariantMap& card);
uint powerState(const QVariantMap& card);
uint networkAvailability(int cardStatus);
}

#endif
