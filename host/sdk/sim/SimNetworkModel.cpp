// How the simulated card registers, searches and follows its acquisition
// order.
#include "SimCard.h"

#include <cstring>

namespace SimInternal
{
static QStringList technologyCodes(const QString& orderCode)
{
    QStringList codes;
    for (int i = 0; i + 1 < orderCode.size(); i += 2)
        codes << orderCode.mid(i, 2);
    return codes;
}

int modeOfOrderCode(const QString& code, int currentMode)
{
    static const QStringList cdmaCodes = {"04", "07", "0407", "0704"};
    if (cdmaCodes.contains(code))
        return 2;
    if (code == QLatin1String("00"))
        return 0;
    const QStringList codes = technologyCodes(code);
    if (codes.contains("03"))
        return 6;
    if (codes.contains("02"))
        return 3;
    if (codes.contains("01"))
        return 1;
    if (code == QLatin1String("05"))
        return 4;
    if (code == QLatin1String("06"))
        return 5;
    return currentMode;
}

QList<int> allowedTechnologies(const QString& orderCode)
{
    QList<int> allowed;
    for (const QString& code : technologyCodes(orderCode)) {
        const int act = code == "01"   ? KORV_ACT_GSM
                        : code == "02" ? KORV_ACT_UTRAN
                        : code == "03" ? KORV_ACT_EUTRAN
                                       : -1;
        if (act >= 0 && !allowed.contains(act))
            allowed << act;
    }
    // Automatic and non-3GPP orders restrict none of the three.
    if (allowed.isEmpty())
        allowed = {KORV_ACT_EUTRAN, KORV_ACT_UTRAN, KORV_ACT_GSM};
    return allowed;
}

static bool isSpecificTechnology(int act)
{
    return act == KORV_ACT_GSM || act == KORV_ACT_UTRAN || act == KORV_ACT_EUTRAN;
}

int reachableNetwork(const CardState& card, const QString& code, int act)
{
    const QList<int> allowed = allowedTechnologies(orderCodeOf(card.config));
    int best = -1;
    for (int i = 0; i < card.networks.size(); ++i) {
        const Network& network = card.networks[i];
        if (network.code != code || network.status == KORV_PLMN_STATUS_FORBIDDEN)
            continue;
        if (!allowed.contains(network.act) || (isSpecificTechnology(act) && network.act != act))
            continue;
        if (best < 0 || allowed.indexOf(network.act) < allowed.indexOf(card.networks[best].act))
            best = i;
    }
    return best;
}

int networkStatus(const CardState& card, const Network& network)
{
    if (network.status == KORV_PLMN_STATUS_FORBIDDEN)
        return KORV_PLMN_STATUS_FORBIDDEN;
    if (!card.registeredCode.isEmpty() && network.code == card.registeredCode && network.act == card.registeredAct)
        return KORV_PLMN_STATUS_CURRENT;
    return network.status == KORV_PLMN_STATUS_CURRENT ? KORV_PLMN_STATUS_AVAILABLE : network.status;
}

void registerOn(CardState& card, const Network& network, int regMode)
{
    card.registeredCode = network.code;
    card.registeredAct = network.act;
    card.regMode = regMode;
    card.srvStatus = KORV_SRV_STATUS_REGISTERED;
}

void loseService(CardState& card)
{
    card.registeredCode.clear();
    card.srvStatus = 0;
}

QByteArray searchResult(const CardState& card)
{
    _KORV_ST_PLMNLIST list;
    memset(&list, 0, sizeof list);
    const int count = qMin(card.networks.size(), int(KORV_PLMNLIST_MAX));
    list.ucCount = static_cast<unsigned char>(count);
    for (int i = 0; i < count; ++i) {
        const Network& network = card.networks[i];
        _KORV_ST_PLMNLIST_ITEM& item = list.astItems[i];
        copyText(item.szNumeric, sizeof item.szNumeric, network.code);
        copyText(item.szShortName, sizeof item.szShortName, network.shortName);
        copyText(item.szLongName, sizeof item.szLongName, network.longName);
        item.ucAccessTech = static_cast<unsigned char>(network.act);
        item.ucStatus = static_cast<unsigned char>(networkStatus(card, network));
    }
    return QByteArray(reinterpret_cast<const char*>(&list), sizeof list);
}

// ---- pending operations ---------------------------------------------------

// Registers on `code` (on `act`, or any technology the order allows when it
// names none) and tells the event that produces (state lock held). When no
// entry is reachable the card loses service, unless `keepWhenRefused` and it
// is registered: then it stays where it was and nothing is reported.
static QList<int> moveRegistration(CardState& card, const QString& code, int act, int regMode, bool keepWhenRefused)
{
    const int found = reachableNetwork(card, code, act);
    if (found >= 0) {
        registerOn(card, card.networks[found], regMode);
        return {EVENT_SRV_MS_AVAILABLE};
    }
    if (keepWhenRefused && !card.registeredCode.isEmpty())
        return {};
    loseService(card);
    return {EVENT_SRV_MS_UNAVAILABLE};
}

// The events a finished registration request produces (state lock held).
// Automatic registration goes home; a refused manual request leaves a
// registered card where it was.
static QList<int> completeRegistration(CardState& card, int mode, const QString& code, int act)
{
    if (mode == KORV_REGMODE_AUTO)
        return moveRegistration(card, card.homeNetwork, -1, KORV_REGMODE_AUTO, false);
    return moveRegistration(card, code, act, KORV_REGMODE_MANUAL, true);
}

static QByteArray serviceStatusPayload(const CardState& card)
{
    const qint32 status = card.srvStatus;
    return QByteArray(reinterpret_cast<const char*>(&status), sizeof status);
}

// Runs `decide` on the event thread after `delayMs` unless a newer
// registration request or a profile load came first; delivers its events.
template <typename Decide>
static void scheduleRegistrationStep(Sim& sim, int delayMs, Decide decide)
{
    const quint64 generation = ++sim.registrationGeneration;
    sim.loop.post(delayMs, [generation, decide] {
        Sim& sim = Sim::instance();
        QList<int> events;
        QByteArray payload;
        {
            std::lock_guard<std::mutex> lock(sim.mutex);
            if (generation != sim.registrationGeneration || !sim.card.present)
                return;
            events = decide(sim.card);
            payload = serviceStatusPayload(sim.card);
        }
        for (int event : events)
            deliver(CALLBACK_NET_SRV, event, payload);
    });
}

void scheduleRegistration(Sim& sim, int mode, const QString& code, int act)
{
    scheduleRegistrationStep(sim, sim.card.registerDelayMs, [mode, code, act](CardState& card) {
        return completeRegistration(card, mode, code, act);
    });
}

void scheduleReselection(Sim& sim)
{
    // Still reachable as registered: nothing to do.
    const CardState& current = sim.card;
    if (current.registeredCode.isEmpty()
        || allowedTechnologies(orderCodeOf(current.config)).contains(current.registeredAct))
        return;
    // The same network on a technology the new order allows, else no service.
    scheduleRegistrationStep(sim, current.registerDelayMs, [](CardState& card) {
        return moveRegistration(card, card.registeredCode, -1, card.regMode, false);
    });
}

void scheduleSearch(Sim& sim)
{
    sim.searching = true;
    const quint64 generation = ++sim.searchGeneration;
    sim.loop.post(sim.card.searchDelayMs, [generation] {
        Sim& sim = Sim::instance();
        QByteArray payload;
        {
            std::lock_guard<std::mutex> lock(sim.mutex);
            if (generation != sim.searchGeneration)
                return;
            sim.searching = false;
            payload = searchResult(sim.card);
        }
        deliver(CALLBACK_NET_SRV, EVENT_NETSRV_PLMN_ALL, payload);
    });
}

void schedulePlugIn(Sim& sim)
{
    const quint64 generation = ++sim.plugGeneration;
    sim.loop.post(sim.card.initDelayMs, [generation] {
        Sim& sim = Sim::instance();
        bool registered = false;
        QByteArray payload;
        {
            std::lock_guard<std::mutex> lock(sim.mutex);
            if (generation != sim.plugGeneration || !sim.card.present)
                return;
            // An initialised card registers automatically on its home network.
            if (sim.card.registeredCode.isEmpty())
                registered =
                    completeRegistration(sim.card, KORV_REGMODE_AUTO, QString(), -1).contains(EVENT_SRV_MS_AVAILABLE);
            payload = serviceStatusPayload(sim.card);
        }
        deliver(CALLBACK_DEV_INIT, KORV_EVENT_DEV_DEVICE_INIT_FINISH, QByteArray());
        deliver(CALLBACK_DEV_MGR, KORV_EVENT_DEV_DEVICE_INIT_FINISH, QByteArray());
        if (registered)
            deliver(CALLBACK_NET_SRV, EVENT_SRV_MS_AVAILABLE, payload);
    });
}

void cancelPendingOperations(Sim& sim)
{
    ++sim.searchGeneration;
    ++sim.registrationGeneration;
    ++sim.plugGeneration;
    sim.searching = false;
}
}
