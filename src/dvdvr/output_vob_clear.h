// Emptying a conversion's output folder of VOB files before it writes its own.
#pragma once

#include <span>
#include <string>

namespace nemra {

namespace ui {
class Host;
}

enum class OutputClearResult {
  kClear,         // no VOB left (or there was none)
  kDeclined,      // the user kept the old VOBs
  kIsFolder,      // an entry named *.VOB is a folder
  kCannotDelete,  // an old VOB could not be deleted
  kIsInput,       // an old VOB is one of the conversion's inputs (same device and inode)
};

// Every entry of outDir with the extension .VOB in any case is deleted after the question
// "出力先フォルダに『*.VOB』が既に存在します…"; a folder, a file that cannot be deleted, or one
// that is one of `inputs` stops with its message (caption "エラー"), before anything is deleted
// in the case of an input. Every message has been shown by then.
OutputClearResult ClearOutputVobs(ui::Host& host, const std::string& outDir, std::span<const std::string> inputs);

}  // namespace nemra
