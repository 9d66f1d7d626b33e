// Marks the audio and sub-picture streams of a VTSI whose packs a title keeps; "設定(&S)"
// writes the marks into DC_A_Use and DC_C_Use of the title.
#pragma once

#include "contents/vtsi_attributes.h"
#include "ui/dialog.h"

namespace nemra {

struct ContentsTables;

class SelectAcDialog : public ui::Dialog {
 public:
  static constexpr int kResourceId = 18;
  static constexpr int kIdAudioList = 101;  // multiple selection
  static constexpr int kIdAudioOn = 102, kIdAudioOff = 103, kIdAudioAllOn = 106, kIdAudioAllOff = 107;
  static constexpr int kIdSubpList = 104;  // multiple selection
  static constexpr int kIdSubpOn = 108, kIdSubpOff = 109, kIdSubpAllOn = 110, kIdSubpAllOff = 111;
  static constexpr int kIdTextAudio = 1001, kIdTextSubp = 1002, kIdTextMark = 1003;

  // Lists the streams of `image` (read by ReadVtsiImage), each line marked "*" when the
  // title's DC_A_Use / DC_C_Use entry is 1, else " ".
  SelectAcDialog(ContentsTables& dc, int title, const VtsiImage& image);
  SelectAcDialog(const SelectAcDialog&) = delete;
  SelectAcDialog& operator=(const SelectAcDialog&) = delete;

 private:
  void Layout();
  void Store();

  ContentsTables& dc_;
  int title_;
};

}  // namespace nemra
