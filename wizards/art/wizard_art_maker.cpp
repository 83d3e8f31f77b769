// Host tool, run at build time: draws the wizards' pictures on the graphics layer's off-screen
// images and writes them as RGBA PNG files. Each picture is drawn over a key colour that no
// design uses; key pixels become transparent.
// Usage: wizard_art_maker OUTPUT_DIR. Writes every picture of kWizardPictures by its name.

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"

namespace {

// Packed 0x00BBGGRR, as the contexts take them.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red | green << 8 | blue << 16;
}

constexpr uint32_t kKey = rgb(255, 0, 255);
constexpr uint32_t kOutline = rgb(36, 42, 54);
constexpr uint32_t kWhite = rgb(248, 248, 244);
constexpr uint32_t kDeepBlue = rgb(24, 58, 120);
constexpr uint32_t kSkyBlue = rgb(118, 168, 228);
constexpr uint32_t kCase = rgb(192, 196, 204);
constexpr uint32_t kCaseDark = rgb(120, 126, 138);
constexpr uint32_t kGreen = rgb(52, 164, 76);
constexpr uint32_t kAmber = rgb(244, 188, 44);
constexpr uint32_t kOrange = rgb(236, 120, 40);
constexpr uint32_t kArchive = rgb(206, 150, 70);
constexpr uint32_t kArchiveDark = rgb(150, 98, 38);

// One picture being drawn: an RGBA image of the graphics layer and its context.
class Canvas {
 public:
  Canvas(int width, int height) {
    image.init(width, height, GrImageRGBA);
    context = GrNewImageContext(image);
    fill(0, 0, width, height, kKey);
  }
  ~Canvas() {
    context.reset();
    image.release();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return image.width; }
  int height() const { return image.height; }

  void fill(int x, int y, int w, int h, uint32_t colour) {
    const GrColourRect rect{{x, y, x + w, y + h}, colour};
    context->fillColourRects(&rect, 1);
  }
  // A filled rectangle with a one-pixel outline.
  void box(int x, int y, int w, int h, uint32_t colour, uint32_t outline = kOutline) {
    fill(x, y, w, h, outline);
    fill(x + 1, y + 1, w - 2, h - 2, colour);
  }
  void line(int x1, int y1, int x2, int y2, uint32_t colour, int thickness = 1) {
    context->setForeground(colour);
    for (int d = 0; d < thickness; ++d) context->drawLine(x1, y1 + d, x2, y2 + d);
  }
  void polygon(std::vector<GrPoint> points, uint32_t colour) {
    context->setForeground(colour);
    context->fillPolygon(points.data(), uint32_t(points.size()));
  }
  // A filled ellipse inside the box (w + 1) x (h + 1) at (x, y).
  void ellipse(int x, int y, int w, int h, uint32_t colour) {
    context->setForeground(colour);
    context->fillArc(x, y, w, h, 0, 360 * 64);
  }
  // Rows from `top` to `bottom` blended from one colour to the other.
  void verticalGradient(uint32_t top, uint32_t bottom) {
    for (int y = 0; y < height(); ++y)
      fill(0, y, width(), 1, mix(top, bottom, double(y) / std::max(1, height() - 1)));
  }

  static uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double from = (a >> shift) & 0xff;
      const double to = (b >> shift) & 0xff;
      out |= uint32_t(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
  }

  // Red, green, blue and alpha records, key pixels transparent.
  std::vector<png_byte> rgba() {
    std::vector<uint8_t> rgbRows(size_t(width()) * size_t(height()) * 3);
    context->getRGB(rgbRows.data(), 3);
    std::vector<png_byte> out(size_t(width()) * size_t(height()) * 4);
    for (size_t i = 0; i < size_t(width()) * size_t(height()); ++i) {
      const uint8_t* pixel = &rgbRows[i * 3];
      const bool key = rgb(pixel[0], pixel[1], pixel[2]) == kKey;
      for (int c = 0; c < 3; ++c) out[i * 4 + size_t(c)] = key ? 0 : pixel[c];
      out[i * 4 + 3] = key ? 0 : 255;
    }
    return out;
  }

 private:
  GrImage image;
  std::unique_ptr<GrContextI> context;
};

GrPoint at(int x, int y) { return GrPoint{int16_t(x), int16_t(y)}; }

// A check mark whose corner is near (x, y), `size` across.
void checkMark(Canvas& canvas, int x, int y, int size, uint32_t colour) {
  const int stroke = std::max(2, size / 5);
  canvas.polygon({at(x - size / 2, y - size / 4), at(x, y + size / 4),
                  at(x + size, y - size * 3 / 4), at(x + size, y - size * 3 / 4 + stroke),
                  at(x, y + size / 4 + stroke), at(x - size / 2, y - size / 4 + stroke)},
                 colour);
}

// A plus sign centred on (x, y).
void plusSign(Canvas& canvas, int x, int y, int size, uint32_t colour) {
  const int stroke = std::max(2, size / 4);
  canvas.box(x - size / 2, y - stroke / 2 - 1, size, stroke + 2, colour);
  canvas.box(x - stroke / 2 - 1, y - size / 2, stroke + 2, size, colour);
  canvas.fill(x - size / 2 + 1, y - stroke / 2, size - 2, stroke, colour);
}

// An archive: a drum of three stacked discs, `w` wide, its top at (x, y).
void archiveDrum(Canvas& canvas, int x, int y, int w, int h, uint32_t body, uint32_t dark) {
  const int lid = std::max(4, w / 3);
  const int band = (h - lid) / 3;
  canvas.ellipse(x, y + h - lid, w, lid, kOutline);
  canvas.box(x, y + lid / 2, w + 1, h - lid, body);
  canvas.ellipse(x + 1, y + h - lid + 1, w - 2, lid - 2, body);
  for (int i = 1; i <= 2; ++i) canvas.line(x + 1, y + lid / 2 + band * i, x + w - 1, y + lid / 2 + band * i, dark);
  canvas.ellipse(x, y, w, lid, kOutline);
  canvas.ellipse(x + 1, y + 1, w - 2, lid - 2, Canvas::mix(body, kWhite, 0.45));
}

// A hard disk seen from the front: a case with a light and a slot.
void hardDisk(Canvas& canvas, int x, int y, int w, int h) {
  canvas.box(x, y, w, h, kCase);
  canvas.fill(x + 1, y + h - h / 3, w - 2, 1, kCaseDark);
  canvas.fill(x + w / 6, y + h / 3, w * 2 / 3, std::max(1, h / 10), kCaseDark);
  canvas.fill(x + w - w / 6 - 3, y + h - h / 6 - 2, 3, 2, kGreen);
}

// A warning triangle with an exclamation mark.
void attentionSign(Canvas& canvas, int x, int y, int size) {
  canvas.polygon({at(x + size / 2, y), at(x + size, y + size - 1), at(x, y + size - 1)},
                 kOutline);
  canvas.polygon({at(x + size / 2, y + 3), at(x + size - 3, y + size - 2), at(x + 3, y + size - 2)},
                 kAmber);
  const int stem = std::max(2, size / 10);
  canvas.fill(x + size / 2 - stem / 2, y + size / 3, stem, size / 3, kOutline);
  canvas.fill(x + size / 2 - stem / 2, y + size * 3 / 4, stem, stem, kOutline);
}

// A key cap seen from above, `size` across, its top left at (x, y), with a start arrow on it: the
// key that starts the recovery loader.
void startKey(Canvas& canvas, int x, int y, int size) {
  canvas.box(x, y, size, size, kCaseDark);
  canvas.box(x + 2, y + 2, size - 4, size - 6, kCase);
  canvas.polygon({at(x + size / 3, y + size / 4), at(x + size * 2 / 3 + 1, y + size / 2 - 2),
                  at(x + size / 3, y + size * 3 / 4 - 3)},
                 kGreen);
}

// The side picture of a wizard: a blue gradient with the wizard's motif in its upper half.
void sidePanel(Canvas& canvas) {
  canvas.verticalGradient(kDeepBlue, kSkyBlue);
  for (int y = 20; y < canvas.height(); y += 24)
    canvas.line(0, y + 10, canvas.width() - 1, y, Canvas::mix(kDeepBlue, kSkyBlue, 0.4));
}

void drawBannerCheck(Canvas& canvas) {
  sidePanel(canvas);
  archiveDrum(canvas, 22, 60, 56, 70, kArchive, kArchiveDark);
  checkMark(canvas, 52, 140, 34, kOutline);
  checkMark(canvas, 52, 137, 32, kGreen);
}

void drawImageCheck(Canvas& canvas) {
  archiveDrum(canvas, 4, 6, 30, 36, kArchive, kArchiveDark);
  checkMark(canvas, 28, 38, 16, kOutline);
  checkMark(canvas, 28, 36, 15, kGreen);
}

void drawBannerAddDisk(Canvas& canvas) {
  sidePanel(canvas);
  hardDisk(canvas, 14, 70, 62, 36);
  hardDisk(canvas, 24, 118, 62, 36);
  plusSign(canvas, 76, 166, 28, kGreen);
}

void drawImageDiskAdd(Canvas& canvas) {
  hardDisk(canvas, 2, 14, 36, 22);
  plusSign(canvas, 36, 36, 18, kGreen);
}

void drawBannerActivate(Canvas& canvas) {
  sidePanel(canvas);
  hardDisk(canvas, 14, 70, 62, 36);
  startKey(canvas, 30, 124, 40);
}

void drawImageActivate(Canvas& canvas) {
  hardDisk(canvas, 2, 4, 36, 22);
  startKey(canvas, 20, 22, 24);
}

// A shield: the safehold kept inside the disk.
void shield(Canvas& canvas, int x, int y, int size, uint32_t colour) {
  canvas.polygon({at(x, y), at(x + size, y), at(x + size, y + size / 2), at(x + size / 2, y + size),
                  at(x, y + size / 2)},
                 kOutline);
  canvas.polygon({at(x + 2, y + 2), at(x + size - 2, y + 2), at(x + size - 2, y + size / 2),
                  at(x + size / 2, y + size - 3), at(x + 2, y + size / 2)},
                 colour);
}

void drawBannerManage(Canvas& canvas) {
  sidePanel(canvas);
  hardDisk(canvas, 14, 80, 72, 40);
  canvas.fill(15, 108, 24, 11, kAmber);
  shield(canvas, 58, 128, 32, kGreen);
}

void drawImageManage(Canvas& canvas) {
  hardDisk(canvas, 2, 12, 38, 22);
  canvas.fill(3, 27, 12, 6, kAmber);
  shield(canvas, 28, 26, 20, kGreen);
}

// An arrow pointing down, its tip at (x, y + size).
void downArrow(Canvas& canvas, int x, int y, int size, uint32_t colour) {
  const int shaft = std::max(2, size / 4);
  canvas.fill(x - shaft / 2, y, shaft, size / 2, colour);
  canvas.polygon({at(x - size / 2, y + size / 2), at(x + size / 2, y + size / 2), at(x, y + size)},
                 colour);
}

// One disk copied onto another: the source above, the arrow, the copy below.
void drawBannerCloneDisk(Canvas& canvas) {
  sidePanel(canvas);
  hardDisk(canvas, 19, 60, 62, 36);
  downArrow(canvas, 50, 104, 30, kAmber);
  hardDisk(canvas, 19, 142, 62, 36);
}

void drawImageDiskClone(Canvas& canvas) {
  hardDisk(canvas, 2, 2, 30, 18);
  downArrow(canvas, 30, 20, 14, kOrange);
  hardDisk(canvas, 16, 28, 30, 18);
}

// An archive read back onto a disk: the drum above, the arrow, the disk below.
void drawBannerRestore(Canvas& canvas) {
  sidePanel(canvas);
  archiveDrum(canvas, 24, 48, 52, 62, kArchive, kArchiveDark);
  downArrow(canvas, 50, 116, 28, kAmber);
  hardDisk(canvas, 19, 150, 62, 36);
}

void drawImageRestore(Canvas& canvas) {
  archiveDrum(canvas, 2, 2, 22, 26, kArchive, kArchiveDark);
  downArrow(canvas, 30, 14, 14, kOrange);
  hardDisk(canvas, 14, 28, 32, 18);
}

// The strip under the side picture: the program's ring on a band of the side's lower colour.
void drawBannerUrl(Canvas& canvas) {
  canvas.verticalGradient(kSkyBlue, kDeepBlue);
  const int r = canvas.height() / 2 - 6;
  const int cx = 18;
  const int cy = canvas.height() / 2;
  canvas.ellipse(cx - r, cy - r, 2 * r, 2 * r, kOrange);
  canvas.ellipse(cx - r / 2, cy - r / 2, r, r, Canvas::mix(kSkyBlue, kDeepBlue, 0.5));
  for (int i = 0; i < 3; ++i) canvas.fill(40 + i * 18, cy - 1, 12, 3, kWhite);
}

void drawAttention(Canvas& canvas) { attentionSign(canvas, 1, 2, 30); }

// Three 16 x 16 frames stacked: normal, darker, greyed.
void drawArchiveFileIcon(Canvas& canvas) {
  const uint32_t bodies[3] = {kArchive, kArchiveDark, rgb(168, 168, 168)};
  const uint32_t darks[3] = {kArchiveDark, rgb(100, 64, 24), rgb(112, 112, 112)};
  for (int frame = 0; frame < 3; ++frame) archiveDrum(canvas, 2, frame * 16 + 1, 11, 13, bodies[frame], darks[frame]);
}

struct Picture {
  const char* name;
  int width;
  int height;
  std::function<void(Canvas&)> draw;
};

const std::vector<Picture>& wizardPictures() {
  static const std::vector<Picture> pictures = {
      {"archive_file_icon.png", 16, 48, drawArchiveFileIcon},
      {"attention.png", 32, 32, drawAttention},
      {"banner_activate.png", 100, 260, drawBannerActivate},
      {"banner_add_hdd.png", 100, 260, drawBannerAddDisk},
      {"banner_check.png", 100, 260, drawBannerCheck},
      {"banner_clone_hdd.png", 100, 260, drawBannerCloneDisk},
      {"banner_manage.png", 100, 260, drawBannerManage},
      {"banner_restore.png", 100, 260, drawBannerRestore},
      {"banner_url.png", 100, 40, drawBannerUrl},
      {"image_activate.png", 48, 48, drawImageActivate},
      {"image_check.png", 48, 48, drawImageCheck},
      {"image_manage.png", 48, 48, drawImageManage},
      {"image_operation_disk_add.png", 48, 48, drawImageDiskAdd},
      {"image_operation_disk_clone.png", 48, 48, drawImageDiskClone},
      {"image_restore.png", 48, 48, drawImageRestore},
  };
  return pictures;
}

bool writePng(const std::string& path, int width, int height, std::vector<png_byte> rgba) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) rows.push_back(&rgba[size_t(y) * size_t(width) * 4]);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wizard_art_maker OUTPUT_DIR\n");
    return 2;
  }
  const std::string directory = argv[1];
  for (const Picture& picture : wizardPictures()) {
    Canvas canvas(picture.width, picture.height);
    picture.draw(canvas);
    const std::string path = directory + "/" + picture.name;
    if (!writePng(path, picture.width, picture.height, canvas.rgba())) {
      std::fprintf(stderr, "wizard_art_maker: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
