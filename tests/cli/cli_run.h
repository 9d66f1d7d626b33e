// nemra-cli run in process: its exit status and what it wrote to stdout and stderr.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace nemra::cli::test {

struct CliRun {
  int status = 0;
  std::string out, err;
};

inline std::string Slurp(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

inline CliRun RunWith(const std::vector<std::string>& args) {
  Console console;
  console.out = std::tmpfile();
  console.err = std::tmpfile();
  CliRun run;
  run.status = RunCli(args, console);
  run.out = Slurp(console.out);
  run.err = Slurp(console.err);
  return run;
}

}  // namespace nemra::cli::test
