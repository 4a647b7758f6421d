// A list of the configuration file as read, held until the load ends, when
// the table it is for takes it.
//
// A list replaces its table as a whole, but one load fills some tables from
// several lists (a module per mode, then the device's and the operator's
// module), and the page reloads the file on every open. Holding each
// table's latest list and writing the table once, at the end, in place
// (the names it already holds keep their storage, a value is copied only
// when it changed), a reload of an unchanged file allocates nothing for its
// tables; the held lists keep their own storage from load to load.
#ifndef NETSETTING_CONFIG_HELD_LIST_H
#define NETSETTING_CONFIG_HELD_LIST_H

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace NetSettingConfigHeld
{
// Makes `stored` the text of `text`, in the storage `stored` already has
// when that is large enough and not shared.
inline void assign(QString& stored, QStringView text)
{
    stored.resize(text.size());
    if (!text.isEmpty())
        std::memcpy(stored.data(), text.data(), sizeof(QChar) * size_t(text.size()));
}

// Makes a table's value equal to `value`, copying only what differs.
inline void update(int& stored, int value)
{
    stored = value;
}

template <typename Item>
void update(Item& stored, const Item& value)
{
    if (stored.strValue != value.strValue)
        stored.strValue = value.strValue;
    if (stored.strLangID != value.strLangID)
        stored.strLangID = value.strLangID;
}
}

template <typename Table>
class NetSettingConfigHeldList
{
public:
    using Value = typename Table::mapped_type;

    explicit NetSettingConfigHeldList(Table* table) : m_table(table) {}

    Table* table() const { return m_table; }
    bool isHeld() const { return m_held; }

    // A new list for the table: it replaces the one held.
    void start()
    {
        m_count = 0;
        m_held = true;
    }
    // The table keeps what it has.
    void drop()
    {
        m_held = false;
        releaseLargeStorage();
    }

    // Appends an entry named `name` and returns its value, for the caller
    // to fill.
    Value& add(QStringView name)
    {
        if (m_count == m_entries.size())
            m_entries.resize(m_count + 1);
        Entry& entry = m_entries[m_count++];
        NetSettingConfigHeld::assign(entry.name, name);
        return entry.value;
    }

    // The table takes the held list: it then holds exactly its entries, a
    // later entry of a repeated name winning.
    void moveIntoTable()
    {
        if (!m_held)
            return;
        m_held = false;
        QVarLengthArray<const Value*, 32> listed;
        for (int i = 0; i < m_count; ++i) {
            const Entry& entry = m_entries.at(i);
            auto found = m_table->find(entry.name);
            if (found == m_table->end())
                found = m_table->insert(entry.name, entry.value);
            else
                NetSettingConfigHeld::update(found.value(), entry.value);
            listed.append(&found.value());
        }
        removeUnlisted(listed);
        releaseLargeStorage();
    }

private:
    struct Entry
    {
        QString name;
        Value value{};
    };

    // Removes the table's entries whose values are not among `listed`.
    template <typename Listed>
    void removeUnlisted(Listed& listed)
    {
        std::sort(listed.begin(), listed.end());
        const auto end = std::unique(listed.begin(), listed.end());
        if (end - listed.begin() == m_table->size())
            return;
        for (auto it = m_table->begin(); it != m_table->end();) {
            if (std::binary_search(listed.begin(), end, &it.value()))
                ++it;
            else
                it = m_table->erase(it);
        }
    }

    // Storage is kept for lists of the size a configuration has; a list far
    // longer does not keep its storage held after the load.
    void releaseLargeStorage()
    {
        if (m_entries.size() > kKeptEntries) {
            m_entries = QVector<Entry>();
            m_count = 0;
        }
    }

    static constexpr int kKeptEntries = 256;
    Table* m_table;
    QVector<Entry> m_entries; // the first m_count are the held list
    int m_count = 0;
    bool m_held = false;
};

#endif
