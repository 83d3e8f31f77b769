// The objects of the object map, and the icon loader with its cache.
#include "widgets/richtext/text_primitives.h"

#include <sys/stat.h>

#include <string>

#include "files/resource_store.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/richtext/icon_files.h"
#include "widgets/richtext/markup_tokens.h"

void FXVTextLayout::Icon::ensureCreated() {
  if (created & 1) return;
  icon->create();
  created |= 1;
}

int32_t FXVTextLayout::Icon::getWidth() {
  ensureCreated();
  return icon->getWidth();
}

int32_t FXVTextLayout::Icon::getHeight() {
  ensureCreated();
  return icon->getFrameHeight();
}

void FXVTextLayout::Icon::draw(FXPaintDevice* dc, const FXRectangle& area) {
  ensureCreated();
  dc->drawIcon(icon, area.x, area.y);
}

void FXVTextLayout::Line::draw(FXPaintDevice* dc, const FXRectangle& area) {
  if (gradient) {
    FXThemeXP::drawGradient(dc, area, 0);
  } else {
    dc->paintRect(area.x, area.y, area.w, thickness);
  }
}

namespace richtext {
namespace {

int32_t g_iconFileReads = 0;

}  // namespace

bool IsIconResourceName(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return true;
}

std::unique_ptr<uint8_t[]> ReadIconFile(const std::string& name, size_t& length) {
  length = 0;
  if (!IsIconResourceName(name)) return nullptr;
  // Only a regular file of the working directory, when one is there: a device or a pipe named
  // by markup must not be opened at all.
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
  ++g_iconFileReads;
  std::unique_ptr<si_file> stream = ResourceOpenCallback(name.c_str());
  if (!stream) return nullptr;
  const uint64_t size = stream->get_size();
  if (size == 0 || size > kMaxIconFileBytes || stream->last_error != fe_none) return nullptr;
  stream.reset();
  return ReadResource(name.c_str(), length);
}

int32_t IconFileReads() { return g_iconFileReads; }

}  // namespace richtext

FXPNGIcon* FXVTextLayout::loadIcon(const FXUnicodeString& name, bool threeState) {
  const auto cached = iconCache.find(name);
  if (cached != iconCache.end()) return cached->second.icon;
  size_t length = 0;
  std::unique_ptr<uint8_t[]> data = richtext::ReadIconFile(richtext::ToUtf8(name), length);
  if (!data) return nullptr;
  const uint32_t options = 0x18 | (threeState ? 0x200 : 0);
  auto* icon = new FXPNGIcon(app, data.get(), length, 0xff000000, options, 1, 1);
  iconCache[name] = iconEntry{1, icon};
  return icon;
}
