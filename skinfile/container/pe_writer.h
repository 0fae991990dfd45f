// Writes a data-only PE module (PE32+ or PE32) whose one section, .rsrc, holds resources,
// laid out so that the platform's loader finds them: LoadLibraryExW with
// LOAD_LIBRARY_AS_DATAFILE, then FindResourceW and LoadResource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pe_reader.h"

struct PeResource {
  PeResourceKey type;
  PeResourceKey name;
  uint16_t language = 0;  // LANG_NEUTRAL: what a lookup without a language finds first
  std::vector<uint8_t> data;
};

enum class PeMachine {
  kAmd64,  // PE32+ for x86_64
  kI386,   // PE32 for i686
};

// The module image holding `resources`, or an empty vector with `error` set when they
// cannot be written: two resources with the same type, name (compared without regard to
// case) and language, a name longer than 65535 units, or a total beyond 2 GiB.
// String names are stored in upper case, which is how the platform's loader looks them up.
std::vector<uint8_t> WritePeResourceModule(const std::vector<PeResource>& resources,
                                           PeMachine machine, std::string& error);
