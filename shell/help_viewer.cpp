// The help viewer (see help_viewer.h).
#include "shell/help_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/screen_fit.h"

namespace diduv {

namespace {

// Looks up the help file and shows it in a window around a text browser. Requests for a context or
// for the index meet in showAnchor, which searches for the file again each time, loads it and
// leaves the wanted anchor in anchor_. Help on help skips the file and shows the text below, so it
// works even when no help file is found. Each of these requests ends in present, which places a
// hidden window before showing it.
const char kHelpOnHelp[] = R"(<html><body>
<h2>Using help</h2>
<p>The help window explains the DiduV window you are working in. Press <b>F1</b> or choose
<b>Help on Topic</b> in the Help menu to read about the window or dialog that is active; the Help
button of a dialog does the same.</p>
<p><b>Help Index</b> lists every topic. Click an underlined topic name to read it.
<b>Back</b> and <b>Forward</b> move through the topics you have read.
<b>Index</b> returns to the list of topics.</p>
<p>The help window stays open beside DiduV until you close it; it closes by itself when DiduV
ends.</p>
</body></html>)";

// Returns the name as the disk spells it, so that "diduv.hlp" can be opened where letter case
// counts. A missing directory and one without a match both give an empty string, which sends the
// caller to its next place.
QString FindIn(const QString& dir_path) {
  const QDir dir(dir_path);
  if (!dir.exists()) return QString();
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (entry.compare(QLatin1String(kHelpFileName), Qt::CaseInsensitive) == 0) {
      return dir.filePath(entry);
    }
  }
  return QString();
}

}  // namespace

QString FindHelpFile() { return FindHelpFile(QCoreApplication::applicationDirPath()); }

QString FindHelpFile(const QString& program_directory) {
  QString path = FindIn(program_directory);
  if (!path.isEmpty()) return path;
  // The locations come in order of priority, so the first one holding a help file wins.
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
    path = FindIn(dir);
    if (!path.isEmpty()) return path;
  }
  if (QFileInfo::exists(QLatin1String(kBuiltInHelpFile))) return QLatin1String(kBuiltInHelpFile);
  return QString();
}

// Qt::Window keeps this a window of its own even when a parent is given; the parent then still
// owns and deletes it.
HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("DiduV Help"));
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(true);
  browser_->setAccessibleName(QStringLiteral("Help text"));
  auto* index = new QPushButton(QStringLiteral("&Index"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  connect(index, &QPushButton::clicked, this, &HelpViewer::ShowIndex);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  // Both buttons start gray because nothing has been read yet; from then on the browser's signals
  // switch them.
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(index);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
}

void HelpViewer::showAnchor(const QString& anchor) {
  // Set before the search, so currentAnchor reports the requested topic even when the file is not
  // found.
  anchor_ = anchor;
  const QString path = FindHelpFile();
  if (path.isEmpty()) {
    browser_->setPlainText(QStringLiteral("The help file %1 was not found beside the program.")
                               .arg(QLatin1String(kHelpFileName)));
  } else {
    // The built-in copy is a resource (":/help/..."), which the browser reads as a qrc: URL.
    QUrl url =
        path.startsWith(':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    // The type is named because the ending .HLP does not tell the browser that the content is
    // HTML.
    browser_->setSource(url, QTextDocument::HtmlResource);
    if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
  }
  present();
}

void HelpViewer::present() {
  // Opened afresh, or no longer on a screen (another screen, another scale): a size the screen
  // holds, all of it inside, beside the program's window.
  if (!isVisible()) {
    // The active window is read before activateWindow below; afterwards it could be the help
    // window itself. A window already visible skips this and stays where the user put it.
    FitOnScreen(this, QSize(560, 620), QApplication::activeWindow(), Beside::kAside);
  }
  show();
  raise();
  activateWindow();
}

void HelpViewer::ShowContext(int32_t context) {
  // Context 3 becomes "topic-3", the anchor form the help file must use.
  showAnchor(QStringLiteral("topic-%1").arg(context));
}

void HelpViewer::ShowIndex() { showAnchor(QString()); }

void HelpViewer::ShowHelpOnHelp() {
  anchor_.clear();
  browser_->setHtml(QString::fromUtf8(kHelpOnHelp));
  present();
}

// Closing only hides the window, as delete-on-close is not set here, so a later request can show
// the same viewer again.
void HelpViewer::CloseHelp() { close(); }

}  // namespace diduv
