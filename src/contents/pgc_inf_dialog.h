// The program chain information of a VTSI: its title attributes and, chain by chain, the
// stream controls; "PGC選択(&S)" chooses the chain shown.
#pragma once

#include "contents/vtsi_attributes.h"
#include "ui/dialog.h"

namespace nemra {

class PgcInfDialog : public ui::Dialog {
 public:
  static constexpr int kResourceId = 10;
  static constexpr int kIdTitleSetLines = 101;  // list: aspect, audio and sub-picture streams
  static constexpr int kIdChainLines = 102;     // list: the chain shown
  static constexpr int kIdPrevious = 103;       // "前のPGC(&P)"
  static constexpr int kIdNext = 104;           // "次のPGC(&N)"
  static constexpr int kIdTextTitleSet = 1001, kIdTextChain = 1002;

  // Shows `chain` (1-based, within 1..image.chainCount) of a VTSI read by ReadVtsiImage. kIdOk
  // "PGC選択(&S)" ends with kIdOk and chosenChain() = the chain shown; kIdCancel ends without.
  PgcInfDialog(const VtsiImage& image, int chain);
  PgcInfDialog(const PgcInfDialog&) = delete;
  PgcInfDialog& operator=(const PgcInfDialog&) = delete;

  int shownChain() const { return chain_; }
  int chosenChain() const { return chosen_; }

 private:
  void Show(int chain);

  const VtsiImage& image_;
  int chain_ = 1;
  int chosen_ = 0;
};

}  // namespace nemra
