#pragma once
// What every fuzz target shares: the input as an in-memory file or disk, a temporary directory for
// the few readers that only take a directory, and the reset of the process-wide state that a
// parser may leave behind, so that one input cannot change how the next one is read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fsproc/generic/fs_processor.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"

// The entry point of every target, called once per input by libFuzzer or by the replayer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

using Input = std::span<const uint8_t>;

std::unique_ptr<vtest::MemFile> MemoryFile(Input bytes);

// The sector size the input's first byte picks: 512, 1024, 2048 or 4096.
uint32_t SectorSizeOf(uint8_t selector);

// A disk of sector_size sectors holding bytes, the last sector padded with zeros; at least one
// sector.
std::unique_ptr<vtest::FileDisk> MemoryDisk(Input bytes, uint32_t sector_size);

// A directory under the build tree's test-tmp, made on first use and kept for the process.
const std::string& ScratchDirectory();

// Puts bytes into the file at path, replacing it.
void WriteFile(const std::string& path, Input bytes);

// An ASCII text as UTF-16.
std::u16string Wide(const std::string& ascii);

// A processor's load over any bytes: the first byte picks the disk's sector size (bits 0 and 1)
// and the load mode (bit 4), the rest is the disk. A loaded volume gives its bitmap; a refused
// one is what most inputs are. Resets the globals afterwards.
void LoadVolume(Input bytes, std::unique_ptr<resizer::FSProcessor> volume);

// Forgets the message catalogue, the code-page converters and their names, the resource store's
// archive and decisions, the process GUID,
// the processor factory's table and the contents of the engine's scratch sector.
void ResetGlobals();

}  // namespace fuzz
