// Host tool, run at build time: draws the application core's standard cursors. Picture cursors
// become RGBA PNG files in four tones (black outline, dark and light grey shading, white) with a
// soft shadow; bitmap cursors become their 1-bit source bits followed by their mask bits.
// Usage: cursor_maker OUTPUT_DIR. Cursor i is written as cursor_NN.png or cursor_NN.bits, the
// wait cursor as number 23.

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Point {
  double x;
  double y;
};

// Whether the pixel centred on (x, y) is part of a shape.
using Shape = std::function<bool(double x, double y)>;

bool insidePolygon(const std::vector<Point>& corners, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Point& a = corners[i];
    const Point& b = corners[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Shape polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](double x, double y) {
    return insidePolygon(corners, x, y);
  };
}

// Pixels left..right-1, top..bottom-1.
Shape rect(int left, int top, int right, int bottom) {
  return [=](double x, double y) { return x > left && x < right && y > top && y < bottom; };
}

Shape disc(double centreX, double centreY, double radius) {
  return [=](double x, double y) { return std::hypot(x - centreX, y - centreY) <= radius; };
}

Shape unite(std::vector<Shape> parts) {
  return [parts = std::move(parts)](double x, double y) {
    for (const Shape& part : parts)
      if (part(x, y)) return true;
    return false;
  };
}

Shape subtract(Shape from, Shape hole) {
  return [=](double x, double y) { return from(x, y) && !hole(x, y); };
}

// A double-headed arrow through the centre of pixel (cx, cy) at the angle (degrees), reaching
// `reach` from the centre each way, with heads `head` long and `spread` wide each side of the
// axis, and a shaft `shaft` wide each side.
Shape doubleArrow(int cx, int cy, double angle, double reach, double head, double spread,
                  double shaft) {
  const double along = angle * M_PI / 180;
  const Point u{std::cos(along), std::sin(along)};
  const Point v{-u.y, u.x};
  const Point centre{cx + 0.5, cy + 0.5};
  std::vector<Point> corners;
  auto add = [&](double a, double b) {
    corners.push_back({centre.x + a * u.x + b * v.x, centre.y + a * u.y + b * v.y});
  };
  add(reach, 0);
  add(reach - head, spread);
  add(reach - head, shaft);
  add(-(reach - head), shaft);
  add(-(reach - head), spread);
  add(-reach, 0);
  add(-(reach - head), -spread);
  add(-(reach - head), -shaft);
  add(reach - head, -shaft);
  add(reach - head, -spread);
  return polygon(std::move(corners));
}

// The pointer arrow with its tip on pixel (x, y).
Shape arrow(int x, int y) {
  const std::vector<Point> corners = {{0, -1},  {0, 16.6}, {4, 13},   {6.8, 19.2},
                                      {9.4, 18}, {6.6, 12}, {11.6, 12}};
  std::vector<Point> placed;
  for (const Point& p : corners) placed.push_back({p.x + x, p.y + y});
  return polygon(std::move(placed));
}

// An hourglass of the size with its top-left pixel at (x, y), its neck in the middle.
Shape hourglass(int x, int y, int width, int height) {
  const double w = width;
  const double h = height;
  const double neck = h / 2;
  const double half = 1.3;
  std::vector<Point> glass = {{1, 2},
                              {w - 1, 2},
                              {w - 1, h * 0.26},
                              {w / 2 + half, neck},
                              {w - 1, h - h * 0.26},
                              {w - 1, h - 2},
                              {1, h - 2},
                              {1, h - h * 0.26},
                              {w / 2 - half, neck},
                              {1, h * 0.26}};
  for (Point& p : glass) p = {p.x + x, p.y + y};
  return unite({polygon(std::move(glass)), rect(x - 1, y - 1, x + width, y + 3),
                rect(x - 1, y + height - 4, x + width, y + height)});
}

// A cursor drawn as tones: '#' outline, '%' dark grey, '*' light grey, '+' white, '.' shadow,
// ' ' transparent.
struct Picture {
  int width;
  int height;
  std::vector<std::string> rows;
};

// The shape's edge pixels become the outline; inside, pixels next to the outline on the top or
// left are lit, those on the bottom or right shaded, the rest light grey.
Picture paint(int width, int height, const Shape& shape, bool shadow) {
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && shape(x + 0.5, y + 0.5);
  };
  auto edge = [&](int x, int y) {
    return in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1));
  };
  Picture picture{width, height, std::vector<std::string>(size_t(height), std::string(width, ' '))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char& tone = picture.rows[size_t(y)][size_t(x)];
      if (!in(x, y)) {
        if (shadow && in(x - 1, y - 1)) tone = '.';
      } else if (edge(x, y)) {
        tone = '#';
      } else if (edge(x - 1, y) || edge(x, y - 1)) {
        tone = '+';
      } else if (edge(x + 1, y) || edge(x, y + 1)) {
        tone = '%';
      } else {
        tone = '*';
      }
    }
  }
  return picture;
}

bool writePng(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> rgba(size_t(picture.width) * size_t(picture.height) * 4);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      png_byte* pixel = &rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
      const char tone = picture.rows[size_t(y)][size_t(x)];
      const png_byte level = tone == '%' ? 128 : tone == '*' ? 192 : tone == '+' ? 255 : 0;
      const png_byte alpha = tone == ' ' ? 0 : tone == '.' ? 96 : 255;
      pixel[0] = pixel[1] = pixel[2] = level;
      pixel[3] = alpha;
    }
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.height; ++y)
    rows.push_back(&rgba[size_t(y) * size_t(picture.width) * 4]);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// Source bits set on the outline, mask bits on every pixel of the pointer; rows of
// (width + 7) / 8 bytes, least significant bit first.
bool writeBits(const std::string& path, const Picture& picture) {
  const size_t rowBytes = size_t(picture.width + 7) / 8;
  std::vector<uint8_t> source(rowBytes * size_t(picture.height));
  std::vector<uint8_t> mask(source.size());
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const char tone = picture.rows[size_t(y)][size_t(x)];
      const size_t at = size_t(y) * rowBytes + size_t(x) / 8;
      const uint8_t bit = uint8_t(1u << (x % 8));
      if (tone == '#') source[at] |= bit;
      if (tone != ' ' && tone != '.') mask[at] |= bit;
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(source.data(), 1, source.size(), file) == source.size() &&
                       std::fwrite(mask.data(), 1, mask.size(), file) == mask.size();
  return std::fclose(file) == 0 && written;
}

enum class Form { Png, Bits };

struct Cursor {
  int number;
  Form form;
  int width;
  int height;
  Shape shape;
};

// A cross-hair of one-pixel lines (outlined, so three wide) through the hot spot.
Shape crossHair(int hotX, int hotY, int arm) {
  return unite({rect(hotX - arm - 1, hotY - 1, hotX + arm + 2, hotY + 2),
                rect(hotX - 1, hotY - arm - 1, hotX + 2, hotY + arm + 2)});
}

// A corner bracket whose corner pixel is the hot spot, its arms reaching right (dx = 1) or left
// (dx = -1) and down (dy = 1) or up (dy = -1).
Shape corner(int hotX, int hotY, int dx, int dy) {
  const int far = 9;
  const int x0 = dx > 0 ? hotX - 1 : hotX - far;
  const int x1 = dx > 0 ? hotX + far + 1 : hotX + 2;
  const int y0 = dy > 0 ? hotY - 1 : hotY - far;
  const int y1 = dy > 0 ? hotY + far + 1 : hotY + 2;
  return unite({rect(x0, hotY - 1, x1, hotY + 2), rect(hotX - 1, y0, hotX + 2, y1)});
}

std::vector<Cursor> standardCursors() {
  const Shape plus = unite({rect(17, 19, 28, 24), rect(19, 17, 24, 28)});
  return {
      {0, Form::Png, 13, 21, arrow(0, 0)},
      // The second arrow, its tip on the hot spot (6, 2).
      {1, Form::Png, 19, 23, arrow(6, 2)},
      // The text beam, its stem's middle on (3, 10).
      {2, Form::Png, 7, 21, unite({rect(-1, -1, 7, 3), rect(1, -1, 5, 21), rect(-1, 17, 7, 21)})},
      // Column divider between two arrows: (13, 12).
      {3, Form::Png, 27, 25,
       unite({doubleArrow(13, 12, 0, 13.4, 5, 5.6, 1.6), rect(10, -1, 17, 25)})},
      {4, Form::Bits, 32, 32, crossHair(11, 11, 9)},
      {5, Form::Bits, 32, 32,
       unite({crossHair(11, 11, 9), subtract(disc(11.5, 11.5, 7.6), disc(11.5, 11.5, 4.6))})},
      {6, Form::Bits, 32, 32, crossHair(5, 5, 5)},
      {7, Form::Png, 21, 21,
       unite({doubleArrow(10, 10, 0, 10.4, 4, 4.4, 1.6),
              doubleArrow(10, 10, 90, 10.4, 4, 4.4, 1.6)})},
      {8, Form::Png, 13, 23, doubleArrow(6, 11, 90, 11.4, 5, 5.9, 1.6)},
      {9, Form::Png, 25, 17, doubleArrow(12, 8, 0, 12.4, 5, 5.9, 1.6)},
      {10, Form::Png, 19, 19, doubleArrow(9, 9, 45, 12.6, 5, 4.6, 1.6)},
      // No picture of its own: the stock diagonal arrow.
      {12, Form::Png, 17, 17,
       unite({subtract(disc(8.5, 8.5, 8.4), disc(8.5, 8.5, 5.2)),
              [](double x, double y) {
                return std::abs((x - 8.5) - (y - 8.5)) < 2.6 && std::hypot(x - 8.5, y - 8.5) < 7;
              }})},
      {13, Form::Bits, 32, 32, arrow(3, 2)},
      {14, Form::Bits, 32, 32, unite({arrow(3, 2), plus})},
      {15, Form::Bits, 32, 32, unite({arrow(3, 2), subtract(rect(16, 16, 29, 29), rect(18, 18, 27, 27))})},
      {16, Form::Bits, 32, 32, crossHair(15, 15, 12)},
      {17, Form::Bits, 16, 16, corner(12, 3, -1, 1)},
      {18, Form::Bits, 16, 16, corner(3, 3, 1, 1)},
      {19, Form::Bits, 16, 16, corner(12, 12, -1, -1)},
      {20, Form::Bits, 16, 16, corner(3, 12, 1, -1)},
      {21, Form::Bits, 32, 32,
       unite({crossHair(9, 9, 8), subtract(disc(9.5, 9.5, 5.6), disc(9.5, 9.5, 2.6))})},
      // The busy pointer: the arrow with a small hourglass beside it.
      {22, Form::Png, 22, 24, unite({arrow(0, 0), hourglass(11, 10, 9, 13)})},
      // The wait cursor: an hourglass whose neck is (6, 12).
      {23, Form::Png, 13, 25, hourglass(0, 0, 13, 25)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cursor_maker OUTPUT_DIR\n");
    return 2;
  }
  const std::string directory = argv[1];
  for (const Cursor& cursor : standardCursors()) {
    const Picture picture = paint(cursor.width, cursor.height, cursor.shape,
                                  cursor.form == Form::Png);
    char name[32];
    std::snprintf(name, sizeof name, "/cursor_%02d.%s", cursor.number,
                  cursor.form == Form::Png ? "png" : "bits");
    const std::string path = directory + name;
    const bool written =
        cursor.form == Form::Png ? writePng(path, picture) : writeBits(path, picture);
    if (!written) {
      std::fprintf(stderr, "cursor_maker: cannot write %s\n", path.c_str());
      return 1;
    }
    if (std::getenv("CURSOR_MAKER_SHOW") != nullptr) {
      std::printf("%s\n", name);
      for (const std::string& row : picture.rows) std::printf("|%s|\n", row.c_str());
    }
  }
  return 0;
}
