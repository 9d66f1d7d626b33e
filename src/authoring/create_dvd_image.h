// The "create DVD image" command: checks the DVD Contents and the output folder, then writes
// every title's VOB files and title set information and the video manager information.
#pragma once

#include <optional>
#include <string>

namespace nemra {

class Session;
namespace ui {
class Host;
}

enum class CreateImageResult {
  kCompleted,   // every file written and "正常終了しました" shown (BadPackNum tells of damaged packs)
  kNotStarted,  // busy, a check refused or a question was answered No: nothing was written
  kFailed,      // a limit or a writer failed, or the user cancelled; the files this run wrote are removed;
                // or the ISO image failed or was cancelled after the folder was complete (it stays)
};

// Runs the command with the text of the main window's output folder box. Every message goes
// through host; DEBUG.TXT is written to the session's programDir after a completed run when
// NEMRA.OBJ lies there. With isoPath the written folder is also made into a DVD-Video ISO
// image: at that path, or beside the output folder (IsoPathBeside) when it is empty.
CreateImageResult CreateDvdImage(Session& session, ui::Host& host, const std::string& outputFolderText,
                                 const std::optional<std::string>& isoPath = std::nullopt);

}  // namespace nemra
