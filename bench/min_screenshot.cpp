// The floor of the host's screenshot mode: a minimal Qt program that renders
// one widget offscreen to a PNG file.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QLabel label(QStringLiteral("Network"));
    label.resize(640, 480);
    label.show();
    return label.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
