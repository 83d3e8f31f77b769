#include "graphics/testing/png_golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace grtest {

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string GoldenPath(const std::string& folder, const std::string& name) {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/" + folder + "/" + name + ".png";
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + size_t(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  rgb.assign(size_t(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) png_read_row(png, rgb.data() + size_t(y) * width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<uint8_t> SurfaceRgb(GrImage& image) {
  std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
  image.getRGB(rgb.data(), 3);
  return rgb;
}

::testing::AssertionResult MatchesGolden(GrImage& image, const std::string& name,
                                         const std::string& goldenFolder) {
  const std::vector<uint8_t> actual = SurfaceRgb(image);
  const std::string golden = GoldenPath(goldenFolder, name);
  if (std::getenv("VELMORA_UPDATE_GOLDENS")) {
    if (!WritePng(golden, image.width, image.height, actual)) {
      return ::testing::AssertionFailure() << "cannot write " << golden;
    }
    return ::testing::AssertionSuccess();
  }
  int width = 0;
  int height = 0;
  std::vector<uint8_t> expected;
  if (!ReadPng(golden, width, height, expected))
    return ::testing::AssertionFailure() << "cannot read " << golden;
  if (width != image.width || height != image.height) {
    return ::testing::AssertionFailure() << golden << " is " << width << "x" << height;
  }
  size_t differing = 0;
  std::vector<uint8_t> diff(actual.size(), 0);
  for (size_t i = 0; i < actual.size(); i += 3) {
    if (actual[i] == expected[i] && actual[i + 1] == expected[i + 1] &&
        actual[i + 2] == expected[i + 2]) {
      // Unchanged pixels faintly, so the differing ones stand out.
      diff[i] = diff[i + 1] = diff[i + 2] = static_cast<uint8_t>(actual[i] / 4);
      continue;
    }
    ++differing;
    diff[i] = 255;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  WritePng(name + ".actual.png", image.width, image.height, actual);
  WritePng(name + ".diff.png", image.width, image.height, diff);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << "; see "
                                       << name << ".actual.png and " << name << ".diff.png";
}

}  // namespace grtest
