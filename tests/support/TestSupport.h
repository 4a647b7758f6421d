// Shared set-up of the tests: a fresh host data folder, the simulated card
// with a profile, the stand-in siblings, short waiting times for the tests
// that link the plugin code.
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include "HangGuard.h"

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace TestSupport
{
// Empties the host settings store, loads the simulated card's `profile`,
// registers the stand-in siblings, clears recorded posts, message boxes and
// unused message-box answers, selects English, points the plugin path at the
// build tree (shipped NetSettingConfig.xml) and, in the tests that link the
// plugin code, shortens the plugin's waiting times.
void resetEnvironment(const QString& profile = QStringLiteral("lte"));

#ifdef NETSETTING_TEST_LINKS_PLUGIN
// The plugin's waiting times shortened for tests (poll 20 ms, registration
// limit 600 ms, mode-change wait 300 ms, dialogs 200 ms). Only the tests that
// link the plugin code can reach them: the plugin file the host tests load
// keeps its own timings, the product's.
void useShortTimings();
#endif

// Writes `xml` as NetSettingConfig.xml into a temporary plugin folder and
// points the plugin library path at it. Returns the file's path.
QString usePluginConfig(const QString& xml);
// Back to the shipped configuration of the build tree.
void useShippedPluginConfig();

// The current language's text of the plugin's text key `key` (the key itself
// when the language file has none).
QString text(const QString& key);

// Where a click on `widget` lands as a user's would: inside the area a check
// box or radio button reacts on (its indicator and text, wherever the font
// puts them), the middle of any other widget.
QPoint clickPoint(const QWidget* widget);

// Processes events until `condition` holds; `limitMs` is a hang guard,
// scaled by HangGuard::factor(), and the condition is asked once more when
// it ran out.
bool waitFor(const std::function<bool()>& condition, int limitMs = HangGuard::kDefaultMs);
}

#endif
