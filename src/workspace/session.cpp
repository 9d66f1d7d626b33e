#include "workspace/session.h"

namespace nemra {

Session::Session()
    : project_(std::make_unique<ProjectBlock>()),
      program_(std::make_unique<ProgramTable>()),
      ioBuffer_(MakeAlignedBytes(kIoBufferSize)) {}

}  // namespace nemra
