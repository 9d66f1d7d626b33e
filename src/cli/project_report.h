// What `project show` and `timelist show` print: the DVD Contents of a project block and a time
// list, as text for people and as JSON for scripts. Both read only within the tables' slots, so
// any block can be shown; the files' readers have refused unsound ones before.
#pragma once

#include <string>

namespace nemra {
struct ProjectBlock;
struct TimeListBlock;
class TimeListLines;
}  // namespace nemra

namespace nemra::cli {

// Titles with their entries (the DVD Contents list's lines, then source path, sectors and
// bytes), chapters (title-relative VOBU numbers from 1) and attributes, the disc settings and
// a summary of the time list held.
std::string ProjectText(const ProjectBlock& prj);
// The same as one JSON object; its shape is documented in the project command's help.
std::string ProjectJson(const ProjectBlock& prj);

// The lines (when withLines), then VOBU and file counts, the files, the input size, the marks,
// the chapter and cell starts (VOBU numbers from 1) and how the list was read.
std::string TimeListText(const TimeListBlock& tl, const TimeListLines& lines, bool withLines);
std::string TimeListJson(const TimeListBlock& tl, const TimeListLines& lines, bool withLines);

}  // namespace nemra::cli
