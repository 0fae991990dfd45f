// A preview at several DPIs is drawn by one preview program per DPI, each running at
// that DPI, each writing a picture of its one column. The columns are cut back into
// the windows' pictures here and laid out again as one picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct PreviewColumnFile {
  int dpi = 96;
  std::filesystem::path png;  // the column's picture
  // The program's lines for it, one per window in order: "  LABEL at DPI: X,Y WxH",
  // or "  LABEL at DPI: not pictured".
  std::string places;
};

// Writes the joined picture to `out`; `places` gets its lines, in the programs' form.
// False with `error` when a column's picture cannot be read or a place lies outside it.
bool JoinPreviewColumns(const std::string& title, const std::vector<PreviewColumnFile>& columns,
                        const std::filesystem::path& out, std::string& places, std::string& error);
