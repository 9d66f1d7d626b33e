// Text conversions between the models (UTF-8 std::string) and Qt.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace nemra::gui {

// The fixed texts of the models (captions, labels, items) pass through Translated() at the
// display; user data (paths, names) goes through ToQt() unchanged.
inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString Translated(const std::string& text);
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// A caption (translated) with '&' access keys as Qt shows it. "&&" stays a literal '&'. When a caption
// marks several keys ("&ﾁｬﾌﾟﾀｰ(&C)") only the last one is kept: that is the "(&X)" key a
// user can type without a kana input method.
QString MnemonicText(std::string_view caption);
// The caption as it reads without access keys: single '&' dropped, "&&" shown as '&'.
QString PlainCaption(std::string_view caption);

}  // namespace nemra::gui
