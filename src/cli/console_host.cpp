/*
 * Stands in for the windows of the desktop program on a terminal: messages and questions go to one
 * stream, progress is a single line redrawn in place, and dialogs count as cancelled. A job opens
 * the progress display with its abort flag, calls Pump and DrawProgress while it works, and closes
 * it at the end. Pump carries an interrupt from the catcher to that flag. The interrupt is
 * remembered after the display closes, so a later job is told to stop at its first Pump. Messages
 * and progress share lastPercent_, which decides whether the bar needs redrawing.
 */
#include "cli/console_host.h"

#include <cstring>
#include <iostream>
#include <string>

#include "platform/process.h"
#include "ui/dialog.h"
#include "ui/translate.h"

namespace nemra::cli {

ConsoleHost::ConsoleHost(std::FILE* err, std::optional<bool> presetAnswer, bool interactive, bool showProgress,
                         bool catchInterrupts)
    : err_(err),
      preset_(presetAnswer),
      interactive_(interactive),
      showProgress_(showProgress),
      catchInterrupts_(catchInterrupts) {}

void ConsoleHost::Pump() {
  if (catcher_ && catcher_->Requested()) interrupted_ = true;
  if (interrupted_ && abortFlag_ != nullptr) *abortFlag_ = 1;
}

ui::MsgAnswer ConsoleHost::MessageBox(const std::string& text, const std::string& caption, ui::MsgIcon icon,
                                      ui::MsgButtons buttons) {
  if (progressOpen_ && showProgress_) std::fputs("\r\033[K", err_);
  // Compares the caption before translation; the translated text would not match the constant.
  if (icon == ui::MsgIcon::Exclamation && caption == ui::kCaptionError) ++errorCount;
  std::fprintf(err_, "[%s] %s\n", ui::Translate(caption).c_str(), ui::Translate(text).c_str());
  if (buttons == ui::MsgButtons::Ok) return ui::MsgAnswer::Ok;
  bool yes = false;
  if (preset_) {
    yes = *preset_;
    std::fprintf(err_, "-> %s\n", yes ? "yes" : "no");
  } else if (interactive_) {
    for (;;) {
      std::fputs("[y/n] ", err_);
      std::fflush(err_);
      std::string answer;
      // End of input leaves the answer at No. Any other unknown reply asks again.
      if (!std::getline(std::cin, answer)) break;
      if (answer == "y" || answer == "Y" || answer == "yes") {
        yes = true;
        break;
      }
      if (answer == "n" || answer == "N" || answer == "no") break;
    }
  } else {
    std::fputs("-> no (no terminal to ask; use --yes or --no)\n", err_);
  }
  // Forgets the last percentage, so the bar erased for the message is drawn again even if the
  // value has not changed.
  lastPercent_ = -1;
  return yes ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
}

void ConsoleHost::OpenProgress(const std::string& caption, int32_t* abortFlag) {
  abortFlag_ = abortFlag;
  // A display opened while one is open (a caption change) keeps the catcher and what it saw.
  if (catchInterrupts_ && !catcher_) catcher_.emplace();
  progressOpen_ = true;
  progressCaption_ = ui::Translate(caption);
  lastPercent_ = -1;
}

void ConsoleHost::DrawProgress(int64_t done, int64_t total, ui::ProgressColor) {
  if (!showProgress_ || !progressOpen_) return;
  if (total <= 0) total = 1;
  // 50 of 200 gives 25 percent, drawn as 10 of 40 marks. A repeated percentage returns early,
  // which spares the terminal.
  const int percent = static_cast<int>(done * 100 / total);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '.');
  std::fprintf(err_, "\r%s [%s] %3d%%", progressCaption_.c_str(), bar.c_str(), percent);
  std::fflush(err_);
}

void ConsoleHost::CloseProgress() {
  if (progressOpen_ && showProgress_ && lastPercent_ >= 0) std::fputs("\r\033[K", err_);
  progressOpen_ = false;
  // A last look before the catcher goes, or an interrupt since the last Pump would be lost.
  if (catcher_ && catcher_->Requested()) interrupted_ = true;
  catcher_.reset();
  // The flag belongs to the caller and may not outlive the job, so the pointer is dropped.
  abortFlag_ = nullptr;
}

int ConsoleHost::RunModal(ui::Dialog&) { return ui::kIdCancel; }

bool ConsoleHost::StartProcess(const std::vector<std::string>& argv) { return nemra::StartProcess(argv); }

bool ConsoleHost::OpenDocument(const std::string& path) { return nemra::OpenDocument(path); }

}  // namespace nemra::cli
