#pragma once
// The resource store: everything the program loads besides its settings (the message catalogue,
// ICU's data, images, window layouts, fonts, the keyboard layout) is opened here by name. Loose
// files in the current working directory override the packaged ones; the packaged ones live in a
// ZIP archive named like the program file with ".dat" added or, when there is none, appended to
// the program file itself.
//
// The first lookup of a run decides whether the working directory serves resources at all: when
// it holds that first resource it is asked first for every later one, otherwise never again.
// The archive is opened by the first lookup that reaches it and kept; a failure to open any
// archive file is retried by the next lookup, a damaged archive is not, and the program file is
// not tried when the ".dat" file opened. The store reports no errors: a resource it cannot find
// or open is a null stream. No lock: one thread at a time loads resources.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/dir_object.h"

// Returns a new stream that the caller destroys, or null.
using ResourceOpener = std::unique_ptr<si_file> (*)(const char* name);

// How every user reaches the store: OpenResource, and never changed.
extern const ResourceOpener ResourceOpenCallback;

// Looks an 8-bit name up in the working directory (when it serves) and then in the archive.
std::unique_ptr<si_file> OpenResource(const char* name);
// The archive lookup alone.
std::unique_ptr<si_file> OpenArchiveResource(const char16_t* name);
// Opens a file of the working directory; an absolute path opens as itself.
std::unique_ptr<si_file> OpenFileInWorkingDirectory(const char16_t* path);

// The whole contents of a resource in a new buffer, or null when it is missing, empty, or does
// not read back completely and intact. The size is not returned: for self-delimiting contents
// such as PNG images.
std::unique_ptr<uint8_t[]> ReadResource(const char* name);
// The same, with the size stored in `length` (0 with null): for readers that must not read past
// the end of damaged contents.
std::unique_ptr<uint8_t[]> ReadResource(const char* name, size_t& length);

// Closes the archive; registered to run at exit. A later lookup opens it again.
void ReleaseResourceStore();

// Loads the message catalogue "sealbrksrv.msg" through ResourceOpenCallback, then hands ICU the
// data package of the store when it holds one. Without a readable catalogue no text can be
// shown, so the program stops with a line on stderr. Run before main by programs that link
// velmora_catalogue_startup.
void LoadCatalogueResourceOrStop();

// Test seam: points the store at another program path and working directory instead of the
// process's own (null restores either; the directory is not owned and must outlive its use) and
// forgets everything the store opened or decided, as at the start of a run.
void ResetResourceStore(const std::u16string* program_path = nullptr,
                        i_dir* working_directory = nullptr);
