// Why the skin engine could not use something of a skin: one vocabulary for the whole
// engine, kept with the failure (by the container for the open and for each image that
// failed), so that tools can say why and the program can stay quiet.
#pragma once

#include <cstdint>

enum class SkinError : uint8_t {
  kNone,

  // Opening the container.
  kNoPath,             // no file given
  kFileUnreadable,     // missing or unreadable
  kFileTooLarge,       // over kMaxSkinFileBytes
  kNotModule,          // not a readable PE module (the reader's PeReadError says more)
  kNoThemesIni,        // no TEXTFILE resource THEMES_INI
  kNoFileSection,      // no "[File.NAME]" in THEMES_INI
  kNoDefinition,       // no TEXTFILE resource under the selected definition name

  // Finding a resource.
  kNoSuchResource,     // neither a PNG nor a BITMAP resource of that name
  kResourceOutside,    // the resource's data lies outside the file

  // Decoding an image.
  kImageTruncated,     // the resource ends inside a header, the colour table or the rows
  kImageUnsupported,   // a format variant the engine does not decode (bit count, compression, top-down rows)
  kImageSizeRefused,   // a width or height of 0 or beyond the engine's image limits
  kImageCorrupt,       // the decoder found damaged data (a PNG checksum, a bad chunk)
  kOutOfMemory,        // the decoded pixels could not be allocated

  // Limits of one opened skin.
  kImageBudgetSpent,   // the decoding budget of the opened skin is used up

  // The definition text.
  kDefinitionLine,     // a line the definition reader skipped or used only in part
};

// The category a code belongs to, for tools that group what they report.
enum class SkinErrorArea : uint8_t { kNone, kOpen, kResource, kDecode, kLimit, kDefinition };

constexpr SkinErrorArea SkinErrorAreaOf(SkinError e) {
  if (e == SkinError::kNone) return SkinErrorArea::kNone;
  if (e <= SkinError::kNoDefinition) return SkinErrorArea::kOpen;
  if (e <= SkinError::kResourceOutside) return SkinErrorArea::kResource;
  if (e <= SkinError::kOutOfMemory) return SkinErrorArea::kDecode;
  if (e <= SkinError::kImageBudgetSpent) return SkinErrorArea::kLimit;
  return SkinErrorArea::kDefinition;
}

// One English phrase, such as "image resource ends inside its rows".
const char* SkinErrorText(SkinError error);
