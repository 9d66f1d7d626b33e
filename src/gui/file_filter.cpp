/*
 * Converts a pipe-separated filter list into the string Qt's file dialogs take, pairing the parts
 * by position.
 */
#include "gui/file_filter.h"

#include <QStringList>

#include "gui/qt_text.h"

namespace nemra::gui {

QString QtFileFilter(std::string_view filter) {
  const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  QStringList filters;
  // An odd last part has no partner and is skipped: with three parts only index 0 is visited.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns;
    for (const QString& raw : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      QString pattern = raw.trimmed();
      if (pattern.isEmpty()) continue;
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
      // "*.Iso" yields three forms, "*.iso" only two, because its lower-case form is already in
      // the list.
      for (const QString& form : {pattern, pattern.toLower(), pattern.toUpper()})
        if (!patterns.contains(form)) patterns.push_back(form);
    }
    if (patterns.isEmpty()) continue;
    const QString joined = patterns.join(QLatin1Char(' '));
    filters.push_back((description.isEmpty() ? joined : description) + QStringLiteral(" (") + joined +
                      QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace nemra::gui
