/*
 * Turns the command line into one call of a command's function. A table holds each command's name,
 * usage, summary, help text and function, and both the help output and the dispatch read from it,
 * so they cannot disagree about which commands exist. VkskinMain looks the first argument up in
 * the table, answers help requests itself and otherwise hands the remaining arguments to the
 * function, whose return value becomes the exit status. All output goes through the two streams of
 * a VkOutput, which main binds to the standard ones.
 */
#include <iostream>
#include <string>
#include <vector>

#include "vkskin.h"

namespace {

// One row per command; a new command is a new file and a new row.
const VkCommand kCommands[] = {
    {"info", "info FILE", "summary of a skin file: definition, lines, records, images",
     "Prints the definition that THEMES_INI selects, the number of definition lines read,\n"
     "of property records stored and of sections holding them, and every image resource.\n",
     RunInfo},
    {"dump", "dump FILE", "every stored property record, sorted by key",
     "Prints one line per stored record, sorted by key:\n"
     "  KEY SECTION PROPERTY = VALUE\n"
     "KEY is the 32-bit property key in hexadecimal; SECTION is CLASS[.PART][(STATE)].\n",
     RunDump},
    {"get", "get FILE CLASS PART STATE PROPERTY", "one property lookup with the skin's fall-back",
     "Looks the property up as the skin engine does: (class, part, state), then\n"
     "(class, part), then (class), then the Globals class. Names or numbers; 0 or - for\n"
     "no part or no state. Prints the value as dump does, or \"absent\" with status 1.\n",
     RunGet},
    {"pack", "pack [--strict] [--machine i686|x86_64] SOURCE_DIR OUT.style",
     "build a skin file from a folder of skin sources",
     "themes.ini becomes TEXTFILE THEMES_INI; every other *.ini a TEXTFILE, *.png a PNG\n"
     "resource and *.bmp a BITMAP resource, each named after its path below SOURCE_DIR\n"
     "(blue/button.png gives BLUE_BUTTON_PNG). Text is stored as UTF-16 with CR LF line\n"
     "ends. --machine chooses the module's kind: i686 (PE32, the default) or x86_64 (PE32+).\n"
     "The findings of vkskin check are printed on stderr; --strict refuses a skin with an\n"
     "error or a warning (status 1, nothing written).\n",
     RunPack},
    {"check", "check [--json] [--strict] [--theme NAME] SOURCE_DIR|FILE.style",
     "every line and image of a skin that the engine will ignore or misread",
     "Reads the skin as the engine does and prints one finding a line:\n"
     "  FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]\n"
     "then a summary. A source folder's findings point at its files, a packed skin's at\n"
     "its resources. --json prints one JSON document instead. --theme NAME checks the\n"
     "definition NAME_ini instead of the one THEMES_INI selects.\n"
     "Status: 0 no error (with --strict: no error and no warning), 1 findings that fail,\n"
     "2 bad command line, 3 not readable as a skin.\n",
     RunCheck},
    {"render", "render FILE CLASS PART STATE WIDTHxHEIGHT OUT.png [--rtl] [--background R,G,B] [--dpi N]",
     "draw a part's background into a PNG; render FILE --sheet OUT.png: every part",
     "Draws the part's background in the state as the skin engine draws it, into a surface\n"
     "of that size filled with the background colour (white by default), and writes a PNG.\n"
     "Names or numbers; 0 or - for no part or no state; a part without a state set takes\n"
     "state numbers. --rtl draws on a right-to-left surface. Status 1: no usable image.\n"
     "vkskin render FILE --sheet OUT.png draws every part the skin defines in each of its\n"
     "states, labelled, on one contact sheet (on a checkerboard, or on --background).\n"
     "--dpi N draws as for a window at N dots per inch (96 by default): the image the skin\n"
     "gives for that DPI, or its own scaled by its sizing margins.\n",
     RunRender},
    {"preview", "preview [--dpi 96,144,192] [--watch] SKIN OUT.png",
     "picture Velkaris's windows as the program draws them with a skin",
     "Draws the main dialog (one button hot, one pressed, one with the keyboard focus;\n"
     "active and inactive), the About box and a warning prompt with the skin, by the\n"
     "program's own window code, each labelled, into one PNG. SKIN is a source folder\n"
     "(packed first) or a packed file. --dpi draws every window at each DPI, side by side.\n"
     "--watch writes the picture again whenever the skin's files change.\n"
     "On Linux the drawing runs under the project's Wine (scripts/wine.sh) on a virtual\n"
     "display of its own; VELKARIS_PREVIEW_EXE and VELKARIS_WINE name other programs.\n"
     "A skin that does not load: status 3, the reason and the check's findings. A skin\n"
     "with findings still gets its picture and a line with their number.\n",
     RunPreview},
};

// Takes the stream as a parameter because the same list is an answer on stdout when help was asked
// for and part of an error on stderr when no command was given.
void PrintCommandList(std::ostream& s) {
  s << "usage: vkskin COMMAND [ARGS]   (vkskin COMMAND --help for one command)\n\ncommands:\n";
  for (const VkCommand& c : kCommands) {
    s << "  " << c.usage << "\n      " << c.summary << "\n";
  }
}

// Matches the whole argument only, so "--helpme" is left to the command.
bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

// Gives a command's errors one form: command "pack" with message "x" prints "vkskin pack: x". It
// only prints; the caller chooses the exit status and returns it.
void VkError(VkOutput& io, const std::string& command, const std::string& message) {
  io.err << "vkskin " << command << ": " << message << "\n";
}

// Expects the arguments without the program's own name, so args[0] is the command. Results go to
// io.out and usage errors to io.err, which lets a caller pass streams other than the standard
// ones.
int VkskinMain(const std::vector<std::string>& args, VkOutput& io) {
  if (args.empty()) {
    PrintCommandList(io.err);
    return kVkExitUsage;
  }
  // This must come after the empty test, since it reads args[0]. Help that was asked for is a
  // success, unlike a missing command.
  if (IsHelp(args[0])) {
    PrintCommandList(io.out);
    return kVkExitOk;
  }
  for (const VkCommand& c : kCommands) {
    if (args[0] != c.name) continue;
    // The command's function sees only what follows its name: "pack DIR OUT.style" reaches RunPack
    // as two arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A help flag anywhere after the command wins over the command's own parsing, so "pack DIR
    // --help" prints the help and packs nothing. It also means that no command can take "-h" or
    // "--help" as a value of its own.
    for (const std::string& arg : rest) {
      if (IsHelp(arg)) {
        io.out << "usage: vkskin " << c.usage << "\n\n" << c.help;
        return kVkExitOk;
      }
    }
    // The status is passed on unchanged; the meaning of each value belongs to the command.
    return c.run(rest, io);
  }
  // Reached only when no row of the table has this name. The name must match exactly, including
  // case.
  io.err << "vkskin: unknown command '" << args[0] << "' (vkskin --help lists them)\n";
  return kVkExitUsage;
}

int main(int argc, char** argv) {
  VkOutput io{std::cout, std::cerr};
  // argv[0] is the program's own name and is dropped here.
  const int status = VkskinMain(std::vector<std::string>(argv + 1, argv + argc), io);
  std::cout.flush();
  return status;
}
