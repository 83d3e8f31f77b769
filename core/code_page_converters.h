#pragma once
// ICU converters of the platform default code page and of the two code pages the message
// catalogue names, opened on first use and kept until FreeSizeFormats. The getters may be called
// from any thread; a converter itself carries state and serves one thread at a time.

#include <unicode/ucnv.h>

namespace Processor {

// Opens the named ICU converter (null: ICU's default); null when ICU cannot.
UConverter* OpenIcuConverter(const char* name);

UConverter* GetDefaultConverter();
// The code page named by catalogue slot 570 (the secondary by slot 573); null when ICU knows
// neither the set name nor the catalogue's.
UConverter* GetPrimaryCodePageConverter();
UConverter* GetSecondaryCodePageConverter();

// Names the two code pages after the catalogue where no name is set yet (InitSizeFormats).
void SetCatalogCodePageNames();
// Closes the three converters and forgets them (FreeSizeFormats).
void CloseCodePageConverters();
// Test seam: closes the converters and forgets the code-page names too, as at the start of a run.
void ResetCodePageConverters();

}  // namespace Processor
