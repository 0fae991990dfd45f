/*
 * Searches a chain of message maps from the given table towards its bases, so an entry nearer the
 * start wins over later ones.
 */
#include "message_map.h"

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
      if (e->nMessage != message) continue;
      if (message != WM_COMMAND) return e;
      if (e->nCode == code && e->nID <= id && id <= e->nLastID) return e;
    }
  }
  return nullptr;
}
