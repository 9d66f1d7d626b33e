// The console front end's Host: messages on stderr, questions answered by a preset answer or
// at the terminal, a progress bar on stderr when it is a terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "platform/interrupt.h"
#include "ui/host.h"

namespace nemra::cli {

class ConsoleHost : public ui::Host {
 public:
  // `presetAnswer` answers every Yes/No question (--yes/--no); without one a terminal is
  // asked and a non-terminal gets No. With `catchInterrupts`, SIGINT and SIGTERM while a
  // progress display is open cancel it as the progress window's cancel does: Pump() sets its
  // abort flag, and it stays set for every later progress display of the command.
  ConsoleHost(std::FILE* err, std::optional<bool> presetAnswer, bool interactive, bool showProgress,
              bool catchInterrupts = false);
  // On the console's stderr, asking at its terminal and drawing progress there when it is one.
  ConsoleHost(const Console& console, std::optional<bool> presetAnswer)
      : ConsoleHost(console.err, presetAnswer, console.stdinIsTerminal, console.stderrIsTerminal,
                    console.catchInterrupts) {}

  ui::MsgAnswer MessageBox(const std::string& text, const std::string& caption, ui::MsgIcon icon,
                           ui::MsgButtons buttons) override;
  void Pump() override;
  void SetWaitCursor(bool) override {}
  void OpenProgress(const std::string& caption, int32_t* abortFlag) override;
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override;
  void CloseProgress() override;
  int RunModal(ui::Dialog& dialog) override;
  std::optional<std::string> FileOpenDialog(const ui::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FileSaveDialog(const ui::FileDialogRequest&) override { return std::nullopt; }
  bool StartProcess(const std::vector<std::string>& argv) override;
  bool OpenDocument(const std::string& path) override;

  int errorCount = 0;  // error messages shown

 private:
  std::FILE* err_;
  std::optional<bool> preset_;
  bool interactive_;
  bool showProgress_;
  bool catchInterrupts_;
  std::optional<InterruptCatcher> catcher_;  // while a progress display is open
  bool interrupted_ = false;
  int32_t* abortFlag_ = nullptr;
  bool progressOpen_ = false;
  int lastPercent_ = -1;
  std::string progressCaption_;
};

}  // namespace nemra::cli
