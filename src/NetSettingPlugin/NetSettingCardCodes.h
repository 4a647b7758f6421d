// The card's vocabulary, in one place: the acquisition order codes of the
// extended configuration, the system modes and orders of the syscfg form,
// the configuration switches, the technology suffixes of operator names and
// the configured reactions to a failed registration.
#ifndef NETSETTING_CARD_CODES_H
#define NETSETTING_CARD_CODES_H

namespace CardCodes
{
// Order codes: two-digit technology codes, most preferred first. A code of
// one technology alone restricts the card to it.
const char kOrderAuto[] = "00";
const char kOrder2G[] = "01";
const char kOrder3G[] = "02";
const char kOrderLte[] = "03";
const char kOrderCdma1x[] = "04";
const char kOrderTdscdma[] = "05";
const char kOrderWimax[] = "06";
const char kOrderEvdo[] = "07";
const char kOrder2GFirst[] = "0102";
const char kOrder3GFirst[] = "0201";
const char kOrderLteFirst[] = "030201";
const char kOrderCdmaHybrid[] = "0407";
// The hybrid CDMA order as some cards report it.
const char kOrderEvdoFirst[] = "0704";
// No order: written when the chosen order is not known.
const char kOrderNone[] = "99";

// System modes of the syscfg form; other values are carried as they are.
const unsigned int kSysModeAuto = 2; // the order is in acqOrder
const unsigned int kSysMode2GOnly = 13;
const unsigned int kSysMode3GOnly = 14;
const unsigned int kSysModeTdscdma = 15; // the mode of kOrderTdscdma
// Orders of the syscfg form under kSysModeAuto.
const unsigned int kAcqOrder2GFirst = 1;
const unsigned int kAcqOrder3GFirst = 2;

// Configuration switches (name -> value).
// 1: the operator list shows 2G, 3G and LTE entries apart, and a manual
// registration keeps to the technology of the entry.
const char kSwitchSeparate[] = "2G3GSEPARATE";
// 1 with kSwitchSeparate: that technology travels with the registration
// request instead of through the acquisition order.
const char kSwitchCops4[] = "COPS4";
// 1: names from the SIM's network-name records come first.
const char kSwitchPnn[] = "PNN";

// Suffixes of operator names shown apart per technology.
const char kSuffix2G[] = " (2G)";
const char kSuffix3G[] = " (3G)";
const char kSuffixLte[] = " (LTE)";

// Configured reaction to a failed manual registration: the item of the
// "netsearch" list and its values.
const char kRegFailItem[] = "processRegfailure";
enum RegFailHandling
{
    kRegFailNothing = 1,
    kRegFailOfferAuto = 2,
    kRegFailOfferPrevious = 3,
    kRegFailExit = 4
};
}

#endif
