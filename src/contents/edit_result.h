// What a DVD Contents or chapter command did; every message has been shown by then.
#pragma once

namespace nemra {

enum class EditResult {
  kDone,          // the tables (or the clipboard file) changed
  kNothing,       // nothing to do: busy, an empty title, no clipboard, at the last title
  kNoInput,       // "入力データがありません." shown
  kRefused,       // a limit or file message shown; nothing changed
  kCancelled,     // the user answered No or closed the dialog
  kBadClipboard,  // Nemra.CLP is malformed; nothing changed, silently as for a missing one
};

}  // namespace nemra
