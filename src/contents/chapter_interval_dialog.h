// The dialog that asks for the interval of the fixed-interval chapter tool.
#pragma once

#include <cstdint>

#include "ui/dialog.h"

namespace nemra {

namespace ui {
class Host;
}

class ChapterIntervalDialog : public ui::Dialog {
 public:
  static constexpr int kResourceId = 17;
  static constexpr int kIdInterval = 101;  // edit: seconds
  // Static texts carry no id of their own in the resource; these keep them apart.
  static constexpr int kIdTextIntro = 1001;
  static constexpr int kIdTextWarning = 1002;
  static constexpr int kIdTextLabel = 1003;
  static constexpr int kIdTextUnit = 1004;
  static constexpr int kIdTextRange = 1005;
  static constexpr int kMinSeconds = 30;
  static constexpr int kMaxSeconds = 600;

  // The edit starts with `interval`; "実行(&S)" (kIdOk) stores a valid value into it and ends
  // with kIdOk, "ｷｬﾝｾﾙ(&C)" (kIdCancel) ends with kIdCancel.
  ChapterIntervalDialog(ui::Host& host, int32_t& interval);
  ChapterIntervalDialog(const ChapterIntervalDialog&) = delete;
  ChapterIntervalDialog& operator=(const ChapterIntervalDialog&) = delete;

 private:
  void Execute();

  ui::Host& host_;
  int32_t& interval_;
};

}  // namespace nemra
