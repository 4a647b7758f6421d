// A generated catalogue of customisation files, as an operator keeps one per
// card model and customer: mostly valid files, some with mistakes the
// checker warns about, a few it reports as errors. The same seed always
// gives the same files, byte for byte.
#ifndef BENCH_CATALOGUE_GENERATOR_H
#define BENCH_CATALOGUE_GENERATOR_H

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Catalogue
{
enum class Kind
{
    Valid,
    Warnings,
    Errors
};

struct File
{
    QString name; // relative to the catalogue folder, e.g. "012/card-01234.xml"
    QByteArray content;
    Kind kind = Kind::Valid;
};

// File `index` of the catalogue of `seed`: sizes spread around a median of
// about 12 KB (3 KB to 60 KB), about 60% valid, 30% with warnings, 10% with
// errors.
File file(std::uint64_t seed, int index);

// A valid file of about `bytes` bytes (at most `bytes`), made of as many
// device and customisation modules as fit.
QByteArray validFileOfSize(std::uint64_t seed, qint64 bytes);

// Writes files 0 to `count` - 1 under `folder`; false when a file cannot be
// written. `totalBytes` gets the catalogue's size.
bool write(const QString& folder, std::uint64_t seed, int count, qint64* totalBytes = nullptr);
}

#endif
