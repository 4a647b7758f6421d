// The floor of the configuration checker over a catalogue: one process that
// walks every file it is given (a folder: every *.xml under it, in the order
// of their paths, as the checker takes them) with a bare QXmlStreamReader,
// token by token to the end. It prints the number of tokens.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList files;
    for (const QString& argument : application.arguments().mid(1)) {
        if (!QFileInfo(argument).isDir()) {
            files << argument;
            continue;
        }
        QStringList found;
        QDirIterator it(argument, {QStringLiteral("*.xml")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        std::sort(found.begin(), found.end());
        files += found;
    }
    long long tokens = 0;
    for (const QString& path : qAsConst(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
    }
    std::printf("%lld tokens in %d files\n", tokens, int(files.size()));
    return 0;
}
