// A headless host that records the file dialogs asked for, for the tests of the file commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/headless_host.h"

namespace nemra::test {

// Records every open and save dialog's request and answers from the script.
class FileDialogHost : public ui::HeadlessHost {
 public:
  std::vector<ui::FileDialogRequest> opened, saved;
  std::optional<std::string> FileOpenDialog(const ui::FileDialogRequest& request) override {
    opened.push_back(request);
    return HeadlessHost::FileOpenDialog(request);
  }
  std::optional<std::string> FileSaveDialog(const ui::FileDialogRequest& request) override {
    saved.push_back(request);
    return HeadlessHost::FileOpenDialog(request);  // the base's save answers through the open dialog
  }
  // The path the next file dialog answers.
  void Choose(const std::string& path) { fileDialogAnswers.push_back(path); }
};

}  // namespace nemra::test
