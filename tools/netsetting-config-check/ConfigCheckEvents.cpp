/*
 * Two ways of recording what the configuration reader reports. The structure recorder appends each
 * report it keeps in the order it arrives. The loads recorder gathers several loads of the same
 * file, using the offset in the file as the identity of a module, list or element, so a place met
 * again is updated or passed over, not repeated. It needs startLoad() before each load and relies
 * on the reader's order: a list, its items, then the list's end.
 */
#include "ConfigCheckEvents.h"

using ModuleFate = NetSettingConfigObserver::ModuleFate;

void ConfigStructureRecorder::refused(const QString& reason)
{
    events.append({ConfigEvent::Refused, {}, reason, {}, {}});
}

void ConfigStructureRecorder::parseError(const ConfigPosition& at, const QString& message)
{
    events.append({ConfigEvent::ParseError, at, message, {}, {}});
}

void ConfigStructureRecorder::group(const ConfigPosition& at, QStringView name, bool known)
{
    ConfigEvent event{ConfigEvent::Group, at, name.toString(), {}, {}};
    event.flag = known;
    events.append(event);
}

void ConfigStructureRecorder::module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                                     ModuleFate fate)
{
    ConfigEvent event{ConfigEvent::Module, at, name.toString(), group, type.toString()};
    event.fate = fate;
    events.append(event);
}

// Resets only the state of the load in progress; what earlier loads gathered stays. Marking the
// list as known makes items ignored until list() opens a new one.
void ConfigLoadsRecorder::startLoad(bool multiMode)
{
    m_multiMode = multiMode;
    m_inSkippedElement = false;
    m_listKnown = true;
}

void ConfigLoadsRecorder::module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                                 ModuleFate fate)
{
    m_inSkippedElement = false;
    auto it = modules.find(at.offset);
    // Another card's module tells nothing new once it is known.
    if (fate == ModuleFate::NotForCard && it != modules.end())
        return;
    if (it == modules.end()) {
        Module module;
        module.event = ConfigEvent{ConfigEvent::Module, at, name.toString(), group, type.toString()};
        it = modules.insert(at.offset, module);
    }
    it->event.fate = fate;
    it->fates.insert(int(fate));
    if (fate == ModuleFate::Read)
        (m_multiMode ? it->readMulti : it->readSingle) = true;
}

void ConfigLoadsRecorder::list(const ConfigPosition& at, QLatin1String tag, QStringView scope)
{
    m_inSkippedElement = false;
    // A list's items are the same whichever card reads it.
    m_listKnown = listsRead.contains(at.offset);
    if (m_listKnown)
        return;
    listsRead.insert(at.offset);
    m_listInterrupted = false;
    m_listItems.clear();
    m_list = ConfigEvent{ConfigEvent::List, at, scope.toString(), tag, {}};
}

void ConfigLoadsRecorder::item(const ConfigPosition& at, QLatin1String tag, QStringView name, QStringView value,
                               QStringView langId, bool known)
{
    m_inSkippedElement = false;
    if (m_listKnown)
        return;
    // Set by a passed-over element too, so listEnd() can tell a list with nothing in it from one
    // whose content was not accepted.
    m_listInterrupted = true;
    ConfigEvent event{ConfigEvent::Item, at, name.toString(), tag, value.toString()};
    event.langId = langId.toString();
    event.known = known;
    // Looked up before the insert below overwrites it, so each duplicate points to the nearest
    // earlier one: the same name at offsets 100, 140 and 180 gives -1, 100 and 140.
    event.earlier = m_listItems.value(event.name, -1);
    event.flag = event.earlier >= 0;
    event.listAt = m_list.at.offset;
    event.scope = m_list.name;
    m_listItems.insert(event.name, at.offset);
    items.append(event);
}

void ConfigLoadsRecorder::listEnd(const ConfigPosition&, QLatin1String, int items)
{
    m_inSkippedElement = false;
    if (!m_listKnown && items == 0 && !m_listInterrupted)
        emptyLists.insert(m_list.at.offset, m_list);
    // Closes the list, so a stray item after it is not credited to it.
    m_listKnown = true;
}

// The items inside an element passed over are its own business: only the
// element is reported.
void ConfigLoadsRecorder::skipped(const ConfigPosition& at, QStringView element, QLatin1String where, bool known)
{
    const bool item = element == QLatin1String("item");
    // The flag stays up through a run of items and falls at the next report of another kind or the
    // next load.
    if (item && m_inSkippedElement)
        return;
    m_listInterrupted = true;
    // The last load to pass an element over tells where it stood.
    ConfigEvent event{ConfigEvent::Skipped, at, element.toString(), where, {}};
    event.flag = known;
    skippedElements.insert(at.offset, event);
    m_inSkippedElement = !item;
}
