/*
 * Builds the manual page as one string: fixed roff text around two passes over the command table,
 * the first for the summaries and the second for the full help texts. The fixed text carries its
 * escapes already, while names, summaries and help go through Roff. Roff also ends non-empty text
 * with a newline, and the page relies on that, because a roff request has to start its own line.
 */
#include "cli/man_page.h"

#include <cstdio>
#include <string_view>

#include "cli/command.h"

namespace nemra::cli {
namespace {

// The code point of the UTF-8 sequence at text[i], i moved past it; U+FFFD for a broken one.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  // The lead byte tells how many bytes follow: 0xE3 gives 2. Below 0xC0 it cannot start a
  // multi-byte sequence, which gives -1.
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0 || text.size() - i < static_cast<size_t>(more)) return 0xFFFD;
  // The mask keeps the lead's payload bits. For E3 81 82 it is 0x3F >> 2 = 0x0F, so cp goes 0x3,
  // 0xC1, 0x3042.
  char32_t cp = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // i stays on the byte that broke the sequence, so Roff handles that byte next as a character
    // of its own.
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (byte(i++) & 0x3F);
  }
  return cp;
}

// Text safe for roff: backslashes and hyphens escaped, every character beyond ASCII as its
// \[uXXXX] name (so the page needs no input encoding), and no line that starts with a
// control character.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // \& prints nothing, but it stops roff from reading the line as a request.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    lineStart = c == '\n';
    if (static_cast<unsigned char>(c) >= 0x80) {
      char name[16];
      std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(NextCodePoint(text, i)));
      out += name;
      continue;
    }
    ++i;
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

std::string ManPage(const std::string& version) {
  std::string page = ".TH NEMRA-CLI 1 \"\" \"nemra " + version + "\" \"User Commands\"\n";
  page +=
      ".SH NAME\n"
      "nemra\\-cli \\- build DVD\\-Video discs from MPEG\\-2 program streams without re\\-encoding\n"
      ".SH SYNOPSIS\n"
      ".B nemra\\-cli\n"
      ".I command\n"
      "[\\fIoptions\\fR]\n"
      ".br\n"
      ".B nemra\\-cli\n"
      ".I command\n"
      ".B \\-\\-help\n"
      ".SH DESCRIPTION\n"
      "The console front end of the desktop program \\fBnemra\\fR: it loads VOB files into a time "
      "list, composes titles, writes a VIDEO_TS folder (and its ISO image), converts DVD\\-VR "
      "recordings, dumps IFO files and decodes preview pictures, with the desktop program's "
      "checks and messages. Messages go to standard error; questions are answered by "
      "\\fB\\-\\-yes\\fR or \\fB\\-\\-no\\fR, or at a terminal.\n"
      ".SH COMMANDS\n";
  for (const Command* c : Commands()) {
    // The newline that Roff adds after the name ends the .B line, which makes the summary the body
    // of the item.
    page += ".TP\n.B " + Roff(c->name) + Roff(c->summary);
  }
  for (const Command* c : Commands()) {
    // Between .nf and .fi roff does not refill lines, so the help keeps its own line breaks.
    page += ".SS " + Roff(c->name) + ".nf\n" + Roff(c->help) + ".fi\n";
  }
  page +=
      ".SH EXIT STATUS\n"
      "0 success, 1 finished with warnings (bad packs), 2 error.\n"
      ".SH ENVIRONMENT\n"
      ".TP\n.B NEMRA_HOME\n"
      "the data folder, instead of \\fI$XDG_DATA_HOME/nemra/\\fR or \\fI~/.local/share/nemra/\\fR\n"
      ".SH FILES\n"
      ".TP\n.I ~/.local/share/nemra/Nemra.DAT\n"
      "the settings kept between runs, shared with the desktop program\n"
      ".TP\n.I PREFIX/share/nemra/\n"
      "the help pages README.HTM (Japanese) and README_EN.HTM (English) and the start\\-up picture\n"
      "LOGO.BMP\n"
      ".SH SEE ALSO\n"
      ".BR genisoimage (1)\n";
  return page;
}

}  // namespace nemra::cli
