// A DVD-Video ISO image of a written output folder: the ISO 9660 + UDF 1.02 bridge volume
// players read, made by genisoimage (or mkisofs) from exactly the disc's files.
#pragma once

#include <functional>
#include <string>

namespace nemra {

struct ContentsTables;

enum class IsoImageResult {
  kWritten,
  kNoTool,              // neither genisoimage nor mkisofs is on $PATH
  kNoName,              // the output folder is the root: no image name beside it
  kNotFullPath,         // the image path is not absolute or names a folder
  kInsideOutputFolder,  // the image would be part of its own volume
  kIsInput,             // the image path names a source of the DVD Contents
  kCannotCreate,        // no temporary beside the image, or the path is not a regular file
  kToolFailed,          // the program failed; the message carries its last output line
  kCancelled,
};

// The text of a result; `path` is the image, `toolOutput` what the program said last.
std::string IsoImageMessage(IsoImageResult result, const std::string& path, const std::string& toolOutput = {});

// The program that makes the image: genisoimage, else mkisofs; "" when neither is installed.
std::string FindIsoTool();

// The image the desktop program writes for an output folder: beside it, named after it
// ("/home/u/DISC/" gives "/home/u/DISC.iso"); "" for the root.
std::string IsoPathBeside(const std::string& outDir);

// Checked before the disc is written, so a bad image path stops the run before anything is
// touched: the tool, an absolute path that is not a folder, not inside outDir (which exists by
// then) and not one of the sources, compared by file identity.
IsoImageResult CheckIsoTarget(const ContentsTables& dc, const std::string& outDir, const std::string& isoPath);

// The volume label for an image path: its name without the extension, upper case, letters,
// digits and '_' only, at most 32 characters; "DVD_VIDEO" when nothing is left.
std::string IsoVolumeLabel(const std::string& isoPath);

// Writes the image of the titles' files in outDir (VIDEO_TS.IFO/.BUP and VTS_tt_n.VOB,
// VTS_tt_0.IFO/.BUP, nothing else the folder holds) to a temporary beside isoPath and renames
// it over isoPath once the program succeeded; otherwise isoPath is left as it was. progress
// gets the per-mille done when the program tells it, and stops the program by returning false.
IsoImageResult WriteIsoImage(const std::string& outDir, int titles, const std::string& isoPath,
                             const std::function<bool(int perMille)>& progress, std::string& toolOutput);

}  // namespace nemra
