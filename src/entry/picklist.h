// The reference lists that F1 opens over the chart at the top right: the
// constellation, star and object-type lists, each read afresh from its text
// file, paged with WaitKey, and closed by putting the chart area back.
#pragma once

namespace entry {

void ShowConstellationList();  // CONSTLST.DAT; pages on each key, Escape closes
void ShowStarList();           // STARLST.DAT; pages on each key, Escape closes
void ShowTypeList();           // MTYPELST.DAT; one window, any key closes

}  // namespace entry
