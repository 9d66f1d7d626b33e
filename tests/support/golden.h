// Stored expected outputs under tests/data/golden/.
#pragma once

#include <string>

namespace nemra::test {

// Compares text with the stored result `name`; with NEMRA_UPDATE_GOLDEN=1 it rewrites the
// stored file in the source tree instead (not the test's own copy of the fixtures), for when a
// change is intended.
void ExpectGolden(const std::string& name, const std::string& text);

}  // namespace nemra::test
