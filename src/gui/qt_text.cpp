/*
 * Turns model captions into Qt strings, translating first so that the '&' marks are those of the
 * translated text. The byte-wise scans are sound in UTF-8, where '&' is never part of a longer
 * character.
 */
#include "gui/qt_text.h"

#include "ui/translate.h"

namespace nemra::gui {

QString Translated(const std::string& text) { return ToQt(ui::Translate(text)); }

QString MnemonicText(std::string_view original) {
  const std::string caption = ui::Translate(std::string(original));
  // Position of the last '&' that marks a key (not part of "&&", not at the end).
  size_t keep = std::string_view::npos;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (i + 1 < caption.size() && caption[i + 1] == '&') {
      ++i;
      continue;
    }
    if (i + 1 < caption.size()) keep = i;
  }
  // The second pass copies all but the unwanted marks: "&A&&B&" has its key at 0 and gives
  // "&A&&B", without the trailing '&'.
  std::string out;
  out.reserve(caption.size() + 1);
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += "&&";
      ++i;
    } else if (i == keep) {
      out += '&';
    }
  }
  return ToQt(out);
}

QString PlainCaption(std::string_view original) {
  const std::string caption = ui::Translate(std::string(original));
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      // "&A&&B&" comes out as "A&B".
      out += '&';
      ++i;
    }
  }
  return ToQt(out);
}

}  // namespace nemra::gui
