// One conversion run as the conversion dialog's "実行(&G)" and nemra-cli vro2vob start it: the
// checks of the input and the output folder, the recorder's chapter marks, the output folder
// emptied, the progress window, the converter, and the closing message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dvdvr/vro_converter.h"

namespace nemra {

class Session;
namespace ui {
class Host;
}

enum class VroRunResult {
  kRan,                // the converter ran; VroRunOutcome::converted says how it ended
  kInputMissing,       // "入力ファイルが存在しません."
  kChaptersDeclined,   // VR_MANGR.IFO could not be read and the user did not go on without it
  kOutputNotFullPath,  // the output folder is not an absolute path
  kOutputNotCreated,   // the output folder does not exist and cannot be made
  kOutputNotCleared,   // old VOBs were kept or could not be deleted (OutputClearResult)
};

struct VroRunOutcome {
  VroRunResult result = VroRunResult::kRan;
  VroConvertResult converted = VroConvertResult::kConverted;  // with kRan
};

// The total of the input in sectors as the run counts it (each file's size / 2048, rounded;
// with following files, *.VRO02 … or *.I02 … while they exist).
int64_t VroInputTotalSectors(const std::string& input, bool following);

// The files of the recording a run must never write or delete: the input file set's files and
// the VR_MANGR.IFO beside the input.
std::vector<std::string> VroRecordingFiles(const std::string& input, bool following);

// Runs with the settings as they are (the dialog has taken its fields into them). Every
// message, the closing one included, has been shown by then; Busy is 0 again.
VroRunOutcome RunVroConversion(Session& session, ui::Host& host);

}  // namespace nemra
