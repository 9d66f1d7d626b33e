// Picking a folder or a file. The application's own chooser dialogs implement it; the
// subsystems' dialogs take it, so they need not know the application layer.
#pragma once

#include <optional>
#include <string>

namespace nemra::ui {

class PathChooser {
 public:
  virtual ~PathChooser() = default;
  // The chosen folder (with a trailing '/'), or nothing when cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialFolder) = 0;
  // A folder holding a DVD-Video disc: a folder chooser that can show the title list of the
  // folder it points at. Without one of its own, the folder chooser.
  virtual std::optional<std::string> ChooseDiscFolder(const std::string& caption, const std::string& initialFolder) {
    return ChooseFolder(caption, initialFolder);
  }
  // The chosen file (or the folder alone when it has no matching file), or nothing.
  virtual std::optional<std::string> ChooseFile(const std::string& caption, const std::string& initialFile,
                                                const std::string& mask) = 0;
};

}  // namespace nemra::ui
