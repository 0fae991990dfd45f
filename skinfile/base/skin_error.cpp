/*
 * Maps each SkinError code to a fixed English phrase through one switch. The phrases are string
 * literals, so the pointer stays valid for the whole run and must not be freed.
 */
#include "skin_error.h"

const char* SkinErrorText(SkinError error) {
  // Without a default label, compilers that warn about unhandled enumerators can point out a new
  // code that lacks its phrase.
  switch (error) {
    case SkinError::kNone: return "no error";
    case SkinError::kNoPath: return "no file given";
    case SkinError::kFileUnreadable: return "cannot read the file";
    case SkinError::kFileTooLarge: return "file larger than 256 MiB";
    case SkinError::kNotModule: return "not a readable PE module";
    case SkinError::kNoThemesIni: return "no TEXTFILE resource THEMES_INI";
    case SkinError::kNoFileSection: return "no [File.NAME] section in THEMES_INI";
    case SkinError::kNoDefinition: return "no TEXTFILE resource for the selected definition";
    case SkinError::kNoSuchResource: return "no PNG or BITMAP resource of that name";
    case SkinError::kResourceOutside: return "resource data past the end of the file";
    case SkinError::kImageTruncated: return "image data ends inside its header, colour table or rows";
    case SkinError::kImageUnsupported: return "image format variant not supported";
    case SkinError::kImageSizeRefused: return "image width or height is 0 or beyond the limits";
    case SkinError::kImageCorrupt: return "image data is corrupt";
    case SkinError::kOutOfMemory: return "not enough memory for the image";
    case SkinError::kImageBudgetSpent: return "the skin's image decoding budget is spent";
    case SkinError::kDefinitionLine: return "definition line skipped or used in part";
  }
  // Reached only by a value that is no enumerator, such as a cast integer, so the result is never
  // null.
  return "unknown error";
}
