// Looking up programs the way a shell would, without running one.
#pragma once

#include <string>
#include <string_view>

namespace nemra {

// A name containing '/' is taken as a path; any other name is searched in the folders of
// $PATH (empty entries, meaning the current folder, are skipped). The full path of an
// executable regular file, or "" when there is none.
std::string FindExecutable(std::string_view name);

// The full path of this process's own program file (its links followed); "" when the system
// does not tell.
std::string OwnExecutablePath();

}  // namespace nemra
