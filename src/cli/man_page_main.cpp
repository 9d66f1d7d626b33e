// Writes the manual page of nemra-cli to the file named by its one argument.
#include <cstdio>

#include "cli/man_page.h"
#include "platform/atomic_file.h"

#ifndef NEMRA_VERSION
#define NEMRA_VERSION ""
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: nemra_man_page OUT.1\n", stderr);
    return 2;
  }
  if (nemra::SaveFileAtomically(argv[1], nemra::cli::ManPage(NEMRA_VERSION)) != nemra::AtomicSaveResult::kOk) {
    std::fprintf(stderr, "nemra_man_page: cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}
