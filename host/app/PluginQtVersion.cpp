/*
 * Finds the Qt version of a plugin by mapping the file and walking its ELF section table, so none
 * of the plugin's code runs. readPluginQtVersion() maps the file, readVersion() checks the ELF
 * header and tries the sections in turn, and versionAfterMagic() or versionInNote() decodes one
 * whose name matches. Offsets and sizes come from the file itself, so they are checked against the
 * mapped size before the bytes behind them are read; a truncated file ends in false.
 */
#include "PluginQtVersion.h"

#include <QFile>
#include <QtGlobal>

#include <cstring>
#include <link.h> // ElfW(): the ELF types of this machine's class

namespace
{
// Layouts from Qt's qplugin.h, the same in every release of a major. The
// section begins with the magic text, the note with its name; after either
// come the metadata version, Qt's major and its minor version.
const char kSectionName[] = ".qtmetadata";
const char kSectionMagic[] = "QTMETADATA !"; // without its terminating zero
const char kNoteSectionName[] = ".note.qt.metadata";
const char kNoteName[] = "qt-project!"; // with its terminating zero
const quint32 kNoteType = 0x74510001;

// The ELF structures are copied from the file unconverted, so only a file of the host's own word
// size and byte order can be read.
const unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
const unsigned char kNativeByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

// The file's bytes, mapped.
struct Bytes
{
    const uchar* data = nullptr;
    quint64 size = 0;

    // Subtracts instead of adding so that a huge offset plus length cannot wrap around. With size
    // 100, offset 90 and length 20 fail because 20 > 10.
    bool contains(quint64 offset, quint64 length) const { return offset <= size && length <= size - offset; }
    template <typename T>
    bool read(quint64 offset, T* out) const
    {
        if (!contains(offset, sizeof(T)))
            return false;
        // Copied rather than cast, since an offset taken from the file need not be aligned for T.
        std::memcpy(out, data + offset, sizeof(T));
        return true;
    }
};

bool versionAfterMagic(const Bytes& bytes, const ElfW(Shdr) & section, PluginQtVersion* version)
{
    // The magic is 12 characters, so the major version is byte 13, the minor byte 14, and the
    // section needs at least 15 bytes.
    const quint64 magic = sizeof kSectionMagic - 1;
    if (section.sh_size < magic + 3 || !bytes.contains(section.sh_offset, section.sh_size))
        return false;
    const uchar* start = bytes.data + section.sh_offset;
    if (std::memcmp(start, kSectionMagic, magic) != 0)
        return false;
    version->major = start[magic + 1];
    version->minor = start[magic + 2];
    return true;
}

bool versionInNote(const Bytes& bytes, const ElfW(Shdr) & section, PluginQtVersion* version)
{
    ElfW(Nhdr) note;
    if (!bytes.contains(section.sh_offset, section.sh_size) || section.sh_size < sizeof note
        || !bytes.read(section.sh_offset, &note))
        return false;
    // An ELF note's description starts after its name, padded to 4 bytes.
    const quint64 nameAt = sizeof note;
    // Rounds the name length up to a multiple of 4: 12 stays 12, 13 would become 16. Widening to
    // 64 bits first keeps a length near the 32-bit limit from wrapping. For Qt's note the
    // description starts at 12 + 12 = 24.
    const quint64 descriptionAt = nameAt + ((quint64(note.n_namesz) + 3) & ~quint64(3));
    if (note.n_type != kNoteType || note.n_namesz != sizeof kNoteName || note.n_descsz < 3
        || descriptionAt + 3 > section.sh_size)
        return false;
    const uchar* start = bytes.data + section.sh_offset;
    if (std::memcmp(start + nameAt, kNoteName, sizeof kNoteName) != 0)
        return false;
    version->major = start[descriptionAt + 1];
    version->minor = start[descriptionAt + 2];
    return true;
}

// Whether the section called at `nameOffset` of the section names is `name`.
bool isNamed(const Bytes& bytes, const ElfW(Shdr) & names, quint32 nameOffset, const char* name)
{
    // Counts the terminating zero, so a longer section name that merely begins with `name` does
    // not match.
    const quint64 length = std::strlen(name) + 1;
    return nameOffset < names.sh_size && length <= names.sh_size - nameOffset
           && std::memcmp(bytes.data + names.sh_offset + nameOffset, name, length) == 0;
}

bool readVersion(const Bytes& bytes, PluginQtVersion* version)
{
    ElfW(Ehdr) header;
    // sectionAt() steps by sizeof(ElfW(Shdr)) and ignores the result of read(), so the entry size
    // and the extent of the whole table must be settled here. Requiring e_shstrndx below e_shnum
    // also refuses a file with no sections.
    if (!bytes.read(0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != kNativeByteOrder
        || header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum
        || !bytes.contains(header.e_shoff, quint64(header.e_shnum) * sizeof(ElfW(Shdr))))
        return false;
    const auto sectionAt = [&](quint64 index) {
        ElfW(Shdr) section;
        bytes.read(header.e_shoff + index * sizeof section, &section);
        return section;
    };
    const ElfW(Shdr) names = sectionAt(header.e_shstrndx);
    // A SHT_NOBITS section occupies no bytes in the file, so its offset leads to no contents.
    if (names.sh_type == SHT_NOBITS || !bytes.contains(names.sh_offset, names.sh_size))
        return false;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        const ElfW(Shdr) section = sectionAt(i);
        if (section.sh_type == SHT_NOBITS)
            continue;
        // A section with the right name but unusable contents does not end the search; the
        // remaining sections are still tried.
        if (isNamed(bytes, names, section.sh_name, kSectionName) && versionAfterMagic(bytes, section, version))
            return true;
        if (isNamed(bytes, names, section.sh_name, kNoteSectionName) && versionInNote(bytes, section, version))
            return true;
    }
    return false;
}
}

bool readPluginQtVersion(const QString& fileName, PluginQtVersion* version)
{
    QFile file(fileName);
    if (!version || !file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    Bytes bytes;
    bytes.size = quint64(file.size());
    // The mapping lasts as long as `file`, which outlives each use of `bytes` in this function.
    bytes.data = file.map(0, file.size());
    if (!bytes.data)
        return false;
    PluginQtVersion found;
    if (!readVersion(bytes, &found))
        return false;
    *version = found;
    return true;
}
