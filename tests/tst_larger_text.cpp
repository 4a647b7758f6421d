// Larger text: every view of the Settings dialog rendered at 96, 120 and 144
// dpi (QT_FONT_DPI; what "Large Text" and 125-150 % font scaling give), in
// English and in Chinese. The operator table's rows and columns fit their
// texts everywhere. At 96 dpi in English the page keeps, pixel for pixel,
// the layout it was made for (docs/host.md's pictures and, for the views they
// do not show, reference pictures), where a few buttons stay slightly below
// the style's size hints, which pad their texts; everywhere else no text
// control is smaller than its size hint.
//
// Qt reads the font dpi once per process, so each row renders in a child
// process: this program started again with NETSETTING_RENDER_INTO set to a
// folder. The child renders as `connmgr-host --screenshot` does (the same
// code, without the test library's fixed 96 dpi), writes the pictures into
// the folder and prints one line per control that does not fit.
#include "HostAppFixture.h"
#include "HostViews.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdio>

using namespace HostAppFixture;

namespace
{
const char kRenderInto[] = "NETSETTING_RENDER_INTO";
const char kRenderLanguage[] = "NETSETTING_RENDER_LANGUAGE";
const char kRenderChecksHints[] = "NETSETTING_RENDER_CHECKS_HINTS";

QString describe(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text);
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The text a control shows, "" for widgets that show none.
QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText().isEmpty() ? QStringLiteral("(empty)") : combo->currentText();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    return QString();
}

// The size the control needs: its size hint, and for wrapped text the
// height its width needs.
QSize neededSize(const QWidget* widget)
{
    QSize needed = widget->sizeHint();
    if (widget->hasHeightForWidth()) {
        needed.setWidth(widget->minimumSizeHint().width());
        needed.setHeight(widget->heightForWidth(widget->width()));
    }
    return needed;
}

QStringList squeezedControls(const QWidget* window)
{
    QStringList squeezed;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString text = shownText(widget);
        if (text.isEmpty() || !widget->isVisibleTo(window))
            continue;
        const QSize needed = neededSize(widget);
        if (widget->width() < needed.width() || widget->height() < needed.height())
            squeezed << QStringLiteral("%1 is %2, needs %3")
                            .arg(describe(widget, text), sizeText(widget->size()), sizeText(needed));
    }
    for (const QListWidget* list : window->findChildren<QListWidget*>())
        if (list->isVisibleTo(window) && list->sizeHintForColumn(0) > list->viewport()->width())
            squeezed << QStringLiteral("%1 entries need %2 px, it shows %3")
                            .arg(describe(list, QString()))
                            .arg(list->sizeHintForColumn(0))
                            .arg(list->viewport()->width());
    return squeezed;
}

// Rows as tall as their text; a name wider than its column is cut only with
// the full name as its tooltip.
QStringList operatorTableMisfits(const QTableWidget* table)
{
    QStringList misfits;
    const QFontMetrics metrics = table->fontMetrics();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->rowHeight(row) < metrics.height())
            misfits << QStringLiteral("row %1 is %2 px high, its text %3 px")
                           .arg(row)
                           .arg(table->rowHeight(row))
                           .arg(metrics.height());
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* item = table->item(row, column);
            if (!item)
                continue;
            const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            const bool cut = metrics.horizontalAdvance(item->text()) + margin > table->columnWidth(column);
            if (cut && item->toolTip() != item->text())
                misfits << QStringLiteral("\"%1\" is cut to %2 px without its tooltip")
                               .arg(item->text())
                               .arg(table->columnWidth(column));
        }
    }
    return misfits;
}

// Searches on the registration tab of the view that shows it and checks
// the operator table it fills.
QStringList searchedOperatorTable(HostApplication& app)
{
    QWidget* window = HostViews::window(app);
    auto* manual = window->findChild<QRadioButton*>(QStringLiteral("NetSettingUI_RadioButtonManual"));
    auto* refresh = window->findChild<QPushButton*>(QStringLiteral("NetSettingUI_ButtonRefresh"));
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("NetSettingUI_TableWidget"));
    if (!manual || !refresh || !table || !manual->isVisibleTo(window))
        return {};
    app.devicePanel()->setDelays(kCardDelayMs, kCardDelayMs);
    manual->click();
    refresh->click();
    QStringList misfits;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingUI_InfoDlg") && window->isVisible())
            misfits << squeezedControls(window);
    if (!TestSupport::waitFor([&] { return table->rowCount() > 0; }))
        return misfits << QStringLiteral("the search filled no operator table");
    HostApplication::settle(50); // the table's layout and column widths follow its rows
    return misfits << operatorTableMisfits(table);
}

int renderViews(const QString& folder, const QString& language, bool checkHints)
{
    int failures = 0;
    for (const HostViews::View& view : HostViews::all()) {
        TestSupport::resetEnvironment();
        HostOptions options = HostViews::options(view, language);
        options.screenshotFile = QStringLiteral("%1/%2.png").arg(folder, QLatin1String(view.name));
        HostApplication app;
        QStringList findings;
        if (!app.start(options) || app.screenshots(options) != 0)
            findings << QStringLiteral("the view cannot be rendered");
        else
            findings << (checkHints ? squeezedControls(HostViews::window(app)) : QStringList())
                     << searchedOperatorTable(app);
        for (const QString& finding : findings)
            std::printf("%s: %s\n", view.name, qPrintable(finding));
        failures += findings.size();
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

struct Picture
{
    QString view;
    QString reference;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// The same picture, pixel for pixel, but for rounding: the 32-bit build's Qt
// computes gradients with other floating-point registers and may land one
// step off in a colour channel.
bool samePicture(const QImage& rendered, const QImage& reference)
{
    if (rendered.size() != reference.size())
        return false;
    const QImage a = rendered.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    const auto near = [](int x, int y) { return qAbs(x - y) <= 2; };
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x];
            const QRgb q = lineB[x];
            if (!near(qRed(p), qRed(q)) || !near(qGreen(p), qGreen(q)) || !near(qBlue(p), qBlue(q))
                || !near(qAlpha(p), qAlpha(q)))
                return false;
        }
    }
    return true;
}
#endif

QStringList differences(const QString& folder, const QList<Picture>& pictures)
{
    QStringList different;
    for (const Picture& picture : pictures) {
        const QImage rendered(QStringLiteral("%1/%2.png").arg(folder, picture.view));
        const QImage reference(picture.reference);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        // The pictures are Qt 5's; Qt 6 draws the same layout with its own
        // antialiasing, so only the size can match.
        if (reference.isNull() || rendered.size() != reference.size())
#else
        if (reference.isNull() || !samePicture(rendered, reference))
#endif
            different << QStringLiteral("%1 differs from %2").arg(picture.view, picture.reference);
    }
    return different;
}

QString docsPicture(const char* name)
{
    return QStringLiteral(NETSETTING_SOURCE_DIR "/docs/screenshots/%1.png").arg(QLatin1String(name));
}

QString referencePicture(const char* name)
{
    return QStringLiteral(NETSETTING_TEST_DATA "/renders/%1.png").arg(QLatin1String(name));
}

// The pictures of docs/host.md (made at 96 dpi), and the reference pictures of
// the views they do not show.
QList<Picture> standardPictures(const QString& language)
{
    if (language == QLatin1String("zh_CN"))
        return {{"lte_network", docsPicture("lte_zh_CN")}, {"general", docsPicture("general_zh_CN")}};
    return {{"wcdma_network", docsPicture("wcdma")},
            {"wcdma_registration", docsPicture("wcdma_registration")},
            {"lte_network", docsPicture("lte")},
            {"lte_registration", docsPicture("lte_registration")},
            {"tdscdma_network", docsPicture("tdscdma")},
            {"tdscdma_registration", docsPicture("tdscdma_registration")},
            {"cdma", docsPicture("cdma")},
            {"multimode", docsPicture("multimode")},
            {"multimode_advanced_network", docsPicture("multimode_advanced")},
            {"multimode_advanced_registration", docsPicture("multimode_advanced_registration")},
            {"multimode_advanced_cdma", referencePicture("multimode_advanced_cdma")},
            {"general", referencePicture("general")},
            {"about", referencePicture("about")}};
}
}

class TestLargerText : public QObject
{
    Q_OBJECT

private slots:
    void everyViewFitsItsText_data();
    void everyViewFitsItsText();
};

void TestLargerText::everyViewFitsItsText_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("language");
    for (int dpi : {96, 120, 144})
        for (const char* language : {"en", "zh_CN"})
            QTest::addRow("%d dpi, %s", dpi, language) << dpi << QString::fromLatin1(language);
}

void TestLargerText::everyViewFitsItsText()
{
    QFETCH(int, dpi);
    QFETCH(QString, language);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (dpi != 96)
        QSKIP("Qt 6 scales the whole window by a higher QT_FONT_DPI (its device pixel ratio), not the text "
              "alone: the layout stays the one at 96 dpi");
#endif

    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRenderInto), folder.path());
    environment.insert(QLatin1String(kRenderLanguage), language);
    const bool standard = dpi == 96 && language == QLatin1String("en");
    environment.insert(QLatin1String(kRenderChecksHints), QLatin1String(standard ? "0" : "1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("connmgr.netsetting=false"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(300000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, "the child rendering the views crashed");
    QStringList findings =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (dpi == 96)
        findings << differences(folder.path(), standardPictures(language));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = qEnvironmentVariable(kRenderInto);
    if (!folder.isEmpty())
        return renderViews(folder, qEnvironmentVariable(kRenderLanguage),
                           qEnvironmentVariable(kRenderChecksHints) != QLatin1String("0"));
    TestLargerText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_larger_text.moc"
