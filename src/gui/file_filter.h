// File dialog filters: "説明|*.ext|説明2|*.a;*.b" pairs to Qt's "説明 (*.ext);;説明2 (*.a *.b)".
#pragma once

#include <QString>
#include <string_view>

namespace nemra::gui {

// Each pattern also matches its upper- and lower-case forms, since names on mounted discs
// may come in either case; "*.*" matches every file, extension or not.
// A description without a pattern, and empty pairs, are dropped.
QString QtFileFilter(std::string_view filter);

}  // namespace nemra::gui
