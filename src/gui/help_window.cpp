/*
 * Shows HTML help in a text browser that fills a separate window. The window deletes itself when
 * closed, so a pointer kept by a caller dangles after that unless it is guarded.
 */
#include "gui/help_window.h"

#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/look.h"
#include "ui/translate.h"

namespace nemra::gui {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setFont(DialogFont());
  // Pages of the help open in the window; anything else (a web address) goes to the desktop.
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  resize(kWidth, kHeight);
}

void HelpWindow::ShowPage(const QString& html, const QString& baseFolder) {
  browser_->setSearchPaths({baseFolder});
  // The trailing slash marks the path as a folder: "a.png" against "/x/help/" gives
  // "/x/help/a.png", but without it "/x/a.png".
  browser_->document()->setBaseUrl(QUrl::fromLocalFile(QDir(baseFolder).absolutePath() + QLatin1Char('/')));
  browser_->setHtml(html);
  const QString title = browser_->documentTitle();
  setWindowTitle(title.isEmpty() ? QString::fromUtf8(ui::Translate("ﾍﾙﾌﾟ")) : title);
}

}  // namespace nemra::gui
