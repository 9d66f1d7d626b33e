// Where the program keeps its per-user files and finds its resources, players and media.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nemra {

// $HOME, else the password database's entry; "/" when neither is known. No trailing '/'
// except for "/" itself.
std::string HomeDir();

// The per-user data folder: $NEMRA_HOME when set and not empty (relative to the current
// folder if relative), else $XDG_DATA_HOME/nemra/ (an absolute $XDG_DATA_HOME only), else
// ~/.local/share/nemra/. Created with its parents when missing; always ends with '/'. Callers
// that need it writable check DirectoryExists on the result.
std::string ResolveProgramDir();

// The installed resources beside the program: its folder + NEMRA_RELATIVE_DATADIR (in an
// installation bin/../share/nemra/, wherever the prefix is), with a trailing '/'; "" when the
// program's own path is unknown.
std::string InstalledResourceDir();

// programDir + name when that file exists, else the installed resources' copy, else, for a
// program run from its build tree only, the source tree's resources/ copy; "" when none exists.
std::string FindResourceFile(const std::string& programDir, const std::string& name);

// Full path of the first of mpv, vlc, mplayer, ffplay, xdg-open found on $PATH; "" if none.
std::string FindDefaultPlayer();

// "/", the home folder, then every mount point at or under /media, /run/media and /mnt; each
// once and with a trailing '/'.
std::vector<std::string> DriveRoots();

// The mount points at or under /media, /run/media and /mnt in the text of a mounts table
// (/proc/self/mounts format, octal escapes such as \040 decoded), in table order, each once,
// with a trailing '/'.
std::vector<std::string> MediaMountPoints(std::string_view mountsText);

}  // namespace nemra
