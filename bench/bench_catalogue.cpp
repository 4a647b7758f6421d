// Writes a generated catalogue of customisation files (bench/CatalogueGenerator.h)
// for trying the checker by hand:
//
//   bench_catalogue FOLDER [--files N] [--seed S]
//   bench_catalogue FILE --size BYTES [--seed S]     one valid file of about BYTES
#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

// Exits with 0 when everything was written, 1 when writing failed and 2 for wrong usage.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QString target;
    int files = 10000;
    qint64 size = 0;
    std::uint64_t seed = 1;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        // Each option takes the next argument through ++i, so its value is not mistaken for the
        // target. Of several plain arguments the last one counts.
        if (argument == QLatin1String("--files") && hasValue)
            files = arguments.at(++i).toInt();
        else if (argument == QLatin1String("--seed") && hasValue)
            seed = arguments.at(++i).toULongLong();
        else if (argument == QLatin1String("--size") && hasValue)
            size = arguments.at(++i).toLongLong();
        else
            target = argument;
    }
    // A count of 0 is accepted and gives an empty catalogue.
    if (target.isEmpty() || files < 0) {
        std::fprintf(stderr, "usage: bench_catalogue FOLDER [--files N] [--seed S] | FILE --size BYTES [--seed S]\n");
        return 2;
    }
    // A positive size selects the single-file mode, in which the target is a file name and --files
    // has no effect.
    if (size > 0) {
        QFile out(target);
        const QByteArray content = Catalogue::validFileOfSize(seed, size);
        // The write is tried only after a successful open, and a short write counts as failure.
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() ? 0 : 1;
    }
    qint64 total = 0;
    if (!Catalogue::write(target, seed, files, &total)) {
        std::fprintf(stderr, "bench_catalogue: cannot write under %s\n", qPrintable(target));
        return 1;
    }
    // The cast matches %lld whatever type qint64 stands for on the platform.
    std::printf("%d files, %lld bytes\n", files, static_cast<long long>(total));
    return 0;
}
