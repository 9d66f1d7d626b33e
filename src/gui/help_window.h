// The program's own help window: an HTML page in a text browser, a top-level window beside
// the main window that stays open while the user works.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace nemra::gui {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 560;

  explicit HelpWindow(QWidget* owner);

  // Shows `html`, its relative links and pictures taken from `baseFolder`; the caption is the
  // page's title, else "ﾍﾙﾌﾟ".
  void ShowPage(const QString& html, const QString& baseFolder);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace nemra::gui
