#pragma once
// The colour-independent drawing operations, written once for every pixel layout. S is a
// GrGenericSurface: it gives the context state, pixel addressing and the layout's stores. Every
// clipped operation works through a working region (the clip within the operation's area) and
// visits it band by band from the top, each band's spans from the left, each span row by row.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/arc_rows.h"
#include "graphics/arc_state.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/region.h"

namespace GrText {
struct Bits;
}  // namespace GrText

template <class S>
class GrGenericContextBase : public S, public GrArcRowsDrawer {
 public:
  using S::S;
  using typename S::Pixel;

  void getClipBox(GrRect& box) override {
    this->clip_.getBounds(box);
    box.x1 -= this->originX_;
    box.x2 -= this->originX_;
    box.y1 -= this->originY_;
    box.y2 -= this->originY_;
  }
  void setRasterOp(int32_t function) override { rasterOp_ = function; }
  int32_t getRasterOp() override { return rasterOp_; }

  void drawPoint(int32_t x, int32_t y) override {
    x += this->originX_;
    y += this->originY_;
    if (!this->clip_.contains(x, y)) return;
    const PaintScope paint(*this, GrRect{x, y, x + 1, y + 1});
    plot(x, y);
  }

  void fillRegion(const GrRegion& region) override {
    // One working region serves every fill on this thread, so a fill allocates nothing once the
    // buffers have grown.
    thread_local GrRegion working;
    if (region.bandCount() == 1 && region.band(0).spanCount == 1) {
      // A rectangle, as most fills are: set in place rather than copied and moved.
      const GrBand& band = region.band(0);
      const GrSpan& span = region.spans(band)[0];
      const GrRect rect{span.x1 + this->originX_, band.top + this->originY_,
                        span.x2 + this->originX_, band.bottom + this->originY_};
      working.setRect(rect);
      // A border's line or a background inside the clip is the rectangle itself: no sweep.
      if (!this->clip_.containsRect(rect)) working.intersect(this->clip_);
    } else {
      working.assign(region);
      working.translate(this->originX_, this->originY_);
      working.intersect(this->clip_);
    }
    // A fill outside the clip opens no paint, as a point outside it does not: a repaint clipped
    // to a strip sends most of a widget's fills here.
    if (!working.hasArea()) return;
    const PaintScope paint(*this, working);
    if (solidFill()) return fillSolid(working);
    forEachSpan(working, [&](int y1, int y2, int x1, int x2) {
      for (int y = y1; y < y2; ++y) spanFill(y, x1, x2);
    });
  }

  void fillColourRects(const GrColourRect* rects, uint32_t count) override {
    if constexpr (S::packed) {
      if (solidCopy()) return fillColourRectsByRows(rects, count);
    }
    GrContext::fillColourRects(rects, count);
  }

  void fillRegionAlpha(const GrRegion& region, uint8_t alpha) override {
    GrRect box;
    region.getBounds(box);
    this->drawImageAlpha(box, nullptr, 0, 0, GrBlendFlags{1, 1, 1, alpha});
  }

  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;

  void drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1, int32_t angle2) override;
  void drawArcRows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1, int32_t angle2,
                   int32_t rows) override;
  void fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1, int32_t angle2) override;
  void fillPolygon(const GrPoint* points, uint32_t count) override;
  void drawText8(int32_t x, int32_t y, const uint8_t* codes, uint32_t count, GrFont* font,
                 uint8_t transparent) override;
  void drawText16(int32_t x, int32_t y, const uint16_t* codes, uint32_t count, GrFont* font,
                  uint8_t transparent) override;
  void drawBitmap(int32_t x, int32_t y, const GrBitmap& bitmap) override;
  void drawBitmapStencil(int32_t x, int32_t y, const GrBitmap& bitmap) override;

 protected:
  static constexpr int copyFunction = 4;

  // Brackets an operation's work on the surface; screens keep the pointer out of the region.
  class PaintScope {
   public:
    PaintScope(GrGenericContextBase& context, const GrRegion& region) : context_(context) {
      context_.beginPaint(region);
    }
    PaintScope(GrGenericContextBase& context, const GrRect& rect) : context_(context) {
      context_.beginPaint(rect);
    }
    ~PaintScope() { context_.endPaint(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

   private:
    GrGenericContextBase& context_;
  };

  // A border's lines: each one-pixel column stored on its own would step down the surface a line
  // length at a time, and at 4,096-byte lines every row of it falls into the same cache set. So
  // the clipped pieces are stored row by row from the top, each row's pieces in list order.
  struct ColourPiece {
    GrRect rect;
    Pixel pixel;
  };
  void fillColourRectsByRows(const GrColourRect* rects, uint32_t count) {
    thread_local std::vector<ColourPiece> pieces;
    thread_local GrRegion working;
    pieces.clear();
    // Each fill keeps a paint of its own, so the pointer is kept out of what each one covers.
    uint32_t paints = 0;
    for (uint32_t i = 0; i < count; ++i) {
      this->setForeground(rects[i].colour);
      const GrRect& given = rects[i].rect;
      const GrRect rect{given.x1 + this->originX_, given.y1 + this->originY_,
                        given.x2 + this->originX_, given.y2 + this->originY_};
      if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) continue;
      const size_t first = pieces.size();
      if (this->clip_.containsRect(rect)) {
        pieces.push_back({rect, foreground_});
      } else {
        working.setRect(rect);
        working.intersect(this->clip_);
        forEachSpan(working, [&](int y1, int y2, int x1, int x2) {
          pieces.push_back({GrRect{x1, y1, x2, y2}, foreground_});
        });
      }
      if (pieces.size() == first) continue;
      if (pieces.size() == first + 1)
        this->beginPaint(pieces.back().rect);
      else
        this->beginPaint(working);
      ++paints;
    }
    if (paints > 0) storePiecesByRows(pieces);
    for (; paints > 0; --paints) this->endPaint();
  }

  // Between two consecutive piece edges the same pieces cover every row: they are gathered once
  // (in list order, so later ones still win) and stored across each row of that stretch. Each
  // piece is handed to the stretches it spans only, so a fill clipped into many bands costs what
  // it covers, not bands times pieces.
  void storePiecesByRows(const std::vector<ColourPiece>& pieces) {
    thread_local std::vector<int> edges;
    thread_local std::vector<RowRun> runs;
    thread_local std::vector<RowRun> gathered;
    thread_local std::vector<uint32_t> firsts;
    edges.clear();
    for (const ColourPiece& piece : pieces) {
      edges.push_back(piece.rect.y1);
      edges.push_back(piece.rect.y2);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() < 2) return;
    const size_t stretches = edges.size() - 1;
    auto stretchOf = [](int y) {
      return size_t(std::lower_bound(edges.begin(), edges.end(), y) - edges.begin());
    };
    // Counted, then placed: each stretch's runs lie together, in list order.
    firsts.assign(stretches + 1, 0);
    for (const ColourPiece& piece : pieces)
      for (size_t e = stretchOf(piece.rect.y1), end = stretchOf(piece.rect.y2); e < end; ++e)
        ++firsts[e + 1];
    for (size_t e = 0; e < stretches; ++e) firsts[e + 1] += firsts[e];
    gathered.resize(firsts[stretches]);
    for (const ColourPiece& piece : pieces) {
      const RowRun run{ptrdiff_t{piece.rect.x1} * S::bytesPerPixel,
                       static_cast<uint32_t>(piece.rect.x2 - piece.rect.x1), piece.pixel};
      for (size_t e = stretchOf(piece.rect.y1), end = stretchOf(piece.rect.y2); e < end; ++e)
        gathered[firsts[e]++] = run;
    }
    // Placing moved each start to the next stretch's.
    for (size_t e = stretches; e > 0; --e) firsts[e] = firsts[e - 1];
    firsts[0] = 0;
    for (size_t e = 0; e < stretches; ++e) {
      const int top = edges[e];
      const int bottom = edges[e + 1];
      runs.assign(gathered.begin() + firsts[e], gathered.begin() + firsts[e + 1]);
      bool pixelsOnly = true;
      for (const RowRun& run : runs) pixelsOnly = pixelsOnly && run.width == 1;
      // Several runs (a gradient's bands, a fill around children) are stored on the stretch's
      // first row only; the rows below get copies of what the runs covered there.
      const int stored = runs.size() >= kRowCopyRuns ? top + 1 : bottom;
      if (pixelsOnly)
        storeRows(runs, top, stored, [this](uint8_t* at, const RowRun& run) {
          this->storePixel(at, run.pixel);
        });
      else
        storeRows(runs, top, stored, [this](uint8_t* at, const RowRun& run) {
          if (run.width == 1)
            this->storePixel(at, run.pixel);
          else
            this->fillRun(at, run.width, run.pixel);
        });
      if (stored < bottom) copyCoveredRow(runs, top, stored, bottom);
    }
  }
  // One stretch's pieces as the rows see them: where each starts in a row, its width and pixel.
  struct RowRun {
    ptrdiff_t offset;
    uint32_t width;
    Pixel pixel;
  };
  static constexpr size_t kRowCopyRuns = 4;
  // Copies what the runs cover on row `from` to each row from `top` up to `bottom`: every row of a
  // stretch gets the same runs, so the same pixels; what lies between the runs is left alone.
  void copyCoveredRow(std::vector<RowRun>& runs, int from, int top, int bottom) {
    std::sort(runs.begin(), runs.end(),
              [](const RowRun& a, const RowRun& b) { return a.offset < b.offset; });
    thread_local std::vector<std::pair<ptrdiff_t, ptrdiff_t>> covered;
    covered.clear();
    for (const RowRun& run : runs) {
      const ptrdiff_t end = run.offset + ptrdiff_t{run.width} * S::bytesPerPixel;
      if (!covered.empty() && run.offset <= covered.back().second)
        covered.back().second = std::max(covered.back().second, end);
      else
        covered.emplace_back(run.offset, end);
    }
    const ptrdiff_t line = this->surfaceLineLength();
    const uint8_t* const source = this->pixelAt(0, from);
    uint8_t* row = this->pixelAt(0, top);
    for (int y = top; y < bottom; ++y, row += line) {
      for (const auto& [begin, end] : covered)
        std::memcpy(row + begin, source + begin, size_t(end - begin));
    }
  }
  template <class Store>
  void storeRows(const std::vector<RowRun>& runs, int top, int bottom, Store store) {
    const ptrdiff_t line = this->surfaceLineLength();
    uint8_t* row = this->pixelAt(0, top);
    const RowRun* const first = runs.data();
    const RowRun* const last = first + runs.size();
    for (int y = top; y < bottom; ++y, row += line) {
      for (const RowRun* run = first; run != last; ++run) store(row + run->offset, *run);
    }
  }

  // The plot rule for one pixel in device coordinates.
  void plot(int x, int y) { plotRule(x, y, this->transparent_); }
  void plotRule(int x, int y, bool transparent) {
    const bool set = (this->pattern_[y & 7] >> (x & 7)) & 1;
    if (rasterOp_ == copyFunction) {
      if (set) {
        this->storeAt(x, y, foreground_);
      } else if (!transparent) {
        this->storeAt(x, y, background_);
      }
    } else if (set || !transparent) {
      this->invertAt(x, y);
    }
  }

  // The plot rule down column x, rows top..bottom - 1.
  void plotColumn(int x, int top, int bottom) {
    if constexpr (S::packed) {
      // A solid copy, as a grip's or a border's line is: stored down the rows' addresses.
      if (top < bottom && solidCopy()) {
        return storeNarrowColumn(this->pixelAt(x, top), 1, bottom - top,
                                 this->surfaceLineLength());
      }
    }
    if constexpr (!S::packed) {
      // Planes take the column's bit mask once under the copy function.
      if (rasterOp_ == copyFunction) {
        const int bit = x & 7;
        this->storeColumn(x, top, bottom, [&](int y) {
          if ((this->pattern_[y & 7] >> bit) & 1) return int{foreground_};
          return this->transparent_ ? -1 : int{background_};
        });
        return;
      }
    }
    for (int y = top; y < bottom; ++y) plot(x, y);
  }

  // Opaque: set bits store the foreground, clear ones the background, ignoring pattern and
  // raster function. Stencil: set bits take the plot rule, with the context's transparency or
  // always transparent.
  // Foreground: set bits store the foreground and clear ones are left, for opaque text whose
  // band holds the background already.
  enum class BitsMode { Opaque, Stencil, TransparentStencil, Foreground };
  void drawBits(int32_t x, int32_t y, const GrText::Bits& bits, BitsMode mode);
  template <class CodeAt>
  void drawText(int32_t x, int32_t y, uint32_t count, GrFont* font, uint8_t transparent,
                CodeAt codeAt);
  template <class CodeAt>
  static int64_t textAdvance(GrFont* font, uint32_t count, CodeAt codeAt);
  void fillTextBand(GrRegion& band, int64_t pen, int32_t lineTop, int32_t lineBottom);
  // `again` draws the emboldening copy one pixel right of the first.
  void drawGlyph(int32_t x, int32_t y, const GrGlyph& glyph, uint8_t transparent, bool again,
                 bool overBand = false);
  void fillColumnWithBackground(int32_t x, int32_t top, int32_t bottom);

  // Whether every pattern row stores the foreground, or inverts, across a whole run.
  bool solidFill() const {
    for (uint8_t row : this->pattern_) {
      if (row != 0xFF && (rasterOp_ == copyFunction || this->transparent_)) return false;
    }
    return true;
  }

  // A fill that every row takes alike: band by band, each row's spans from the left. Spans over
  // whole rows of a contiguous surface take one run for the band.
  void fillSolid(const GrRegion& region) {
    const bool copying = rasterOp_ == copyFunction;
    const int width = this->surfaceWidth();
    const bool wholeRows = S::packed && this->surfaceLineLength() == width * S::bytesPerPixel;
    for (int b = 0; b < region.bandCount(); ++b) {
      const GrBand& band = region.band(b);
      const GrSpan* spans = region.spans(band);
      const int rows = band.bottom - band.top;
      if (wholeRows && band.spanCount == 1 && spans[0].x1 == 0 && spans[0].x2 == width) {
        const uint32_t count = static_cast<uint32_t>(width) * static_cast<uint32_t>(rows);
        if (copying)
          this->fillRunAt(0, band.top, count, foreground_);
        else
          this->invertRunAt(0, band.top, count);
        continue;
      }
      fillBandRows(band, spans, copying);
    }
  }

  // The band's spans; packed rows are reached by stepping the row address, a span at a time
  // down the band (the spans are disjoint, so the order leaves the same pixels).
  void fillBandRows(const GrBand& band, const GrSpan* spans, bool copying) {
    if constexpr (S::packed) {
      const ptrdiff_t line = this->surfaceLineLength();
      uint8_t* top = this->pixelAt(0, band.top);
      const int rows = band.bottom - band.top;
      for (int s = 0; s < band.spanCount; ++s) {
        uint8_t* row = top + ptrdiff_t{spans[s].x1} * S::bytesPerPixel;
        const auto count = static_cast<uint32_t>(spans[s].x2 - spans[s].x1);
        if (copying && count <= kNarrowSpan) {
          storeNarrowColumn(row, int(count), rows, line);
          continue;
        }
        for (int y = 0; y < rows; ++y, row += line) {
          if (y + kRowsAhead < rows) prefetchRun(row + kRowsAhead * line, count);
          if (copying)
            this->fillRun(row, count, foreground_);
          else
            this->invertRun(row, count);
        }
      }
    } else {
      for (int y = band.top; y < band.bottom; ++y) {
        for (int s = 0; s < band.spanCount; ++s) {
          const auto count = static_cast<uint32_t>(spans[s].x2 - spans[s].x1);
          if (copying)
            this->fillRunAt(spans[s].x1, y, count, foreground_);
          else
            this->invertRunAt(spans[s].x1, y, count);
        }
      }
    }
  }

  // Each row of a span down a band starts on a line of its own, on a page of its own at widths
  // of 1,024 32-bit pixels and more: the cache's stream detection does not follow, so the walk
  // asks for the line this many rows ahead and the misses overlap.
  static constexpr int kRowsAhead = 8;
  static void prefetchRow(const uint8_t* at) { __builtin_prefetch(at, 1); }
  static void prefetchRun(const uint8_t* at, uint32_t count) {
    const uint8_t* end = at + size_t{count} * S::bytesPerPixel;
    for (; at < end; at += 64) prefetchRow(at);
    prefetchRow(end - 1);
  }

  // A span this narrow down a band (a border's side, the pad beside a child) is stored straight
  // down the band: setting up a run on every row costs more than its few stores.
  static constexpr uint32_t kNarrowSpan = 8;
  void storeNarrowColumn(uint8_t* at, int width, int rows, ptrdiff_t line) {
    const Pixel pixel = foreground_;
    if constexpr (S::bytesPerPixel == 4 && std::endian::native == std::endian::little) {
      if (width == 1) return storeColumn32(at, rows, line, pixel);
      if (width >= 2) return storeNarrowColumn32(at, width, rows, line, pixel);
    }
    for (; rows > 0; --rows, at += line) {
      if (rows > kRowsAhead) prefetchRow(at + kRowsAhead * line);
      for (int x = 0; x < width; ++x) this->storePixel(at + x * S::bytesPerPixel, pixel);
    }
  }

  // One 32-bit pixel a row, a border's side: the rows that have a row this far below them ask
  // for it first, the rest are stored plainly.
  static void storeColumn32(uint8_t* at, int rows, ptrdiff_t line, uint32_t pixel) {
    for (; rows > kRowsAhead; --rows, at += line) {
      prefetchRow(at + kRowsAhead * line);
      std::memcpy(at, &pixel, 4);
    }
    for (; rows > 0; --rows, at += line) std::memcpy(at, &pixel, 4);
  }

  // Two to eight 32-bit pixels a row as pixel pairs: two pairs, the second ending the row, cover
  // up to four pixels; two more up to eight. Overlapping pairs store the same pixel twice.
  static void storeNarrowColumn32(uint8_t* at, int width, int rows, ptrdiff_t line,
                                  uint32_t pixel) {
    const uint64_t pair = uint64_t{pixel} | (uint64_t{pixel} << 32);
    const ptrdiff_t last = ptrdiff_t{width - 2} * 4;
    if (width <= 4) {
      for (; rows > 0; --rows, at += line) {
        if (rows > kRowsAhead) prefetchRow(at + kRowsAhead * line);
        std::memcpy(at, &pair, 8);
        std::memcpy(at + last, &pair, 8);
      }
      return;
    }
    const ptrdiff_t third = ptrdiff_t{width - 4} * 4;
    for (; rows > 0; --rows, at += line) {
      if (rows > kRowsAhead) prefetchRow(at + kRowsAhead * line);
      std::memcpy(at, &pair, 8);
      std::memcpy(at + 8, &pair, 8);
      std::memcpy(at + third, &pair, 8);
      std::memcpy(at + last, &pair, 8);
    }
  }

  // The plot rule for x1 <= x < x2 of row y, a run at a time where the pattern row allows.
  void spanFill(int y, int x1, int x2) {
    if (x1 >= x2) return;
    const uint8_t row = this->pattern_[y & 7];
    const uint32_t count = static_cast<uint32_t>(x2 - x1);
    if (rasterOp_ == copyFunction) {
      if (row == 0xFF) return this->fillRunAt(x1, y, count, foreground_);
      if (row == 0x00) {
        if (!this->transparent_) this->fillRunAt(x1, y, count, background_);
        return;
      }
    } else if (row == 0xFF || !this->transparent_) {
      return this->invertRunAt(x1, y, count);
    }
    if constexpr (S::packed) {
      if (rasterOp_ == copyFunction) return stippleRow(this->pixelAt(x1, y), row, x1, x2);
    }
    for (int x = x1; x < x2; ++x) plot(x, y);
  }

  // The copy function's plot rule along a row from `at` (column x1) under pattern row `row`, the
  // row's address taken once.
  void stippleRow(uint8_t* at, uint8_t row, int x1, int x2) {
    const Pixel foreground = foreground_;
    if (this->transparent_) {
      for (int x = x1; x < x2; ++x, at += S::bytesPerPixel) {
        if ((row >> (x & 7)) & 1) this->storePixel(at, foreground);
      }
      return;
    }
    // The row repeats every eight columns: eight stored pixels from x1 on, copied along.
    constexpr int kRunBytes = 8 * S::bytesPerPixel;
    uint8_t run[kRunBytes];
    for (int k = 0; k < 8; ++k) {
      const bool set = (row >> ((x1 + k) & 7)) & 1;
      this->storePixel(run + k * S::bytesPerPixel, set ? foreground : background_);
    }
    int left = x2 - x1;
    for (; left >= 8; left -= 8, at += kRunBytes) std::memcpy(at, run, kRunBytes);
    std::memcpy(at, run, size_t(left) * S::bytesPerPixel);
  }

  // Whether every pixel plotted stores the foreground.
  bool solidCopy() const {
    if (rasterOp_ != copyFunction) return false;
    for (uint8_t row : this->pattern_) {
      if (row != 0xFF) return false;
    }
    return true;
  }

  // Span fills x1 <= x < x2 of row y where the region holds it.
  void spanFillThrough(const GrRegion& region, int y, int x1, int x2) {
    if (x1 >= x2) return;
    const GrBand* band = region.bandAt(y);
    if (!band) return;
    const GrSpan* spans = region.spans(*band);
    for (int s = 0; s < band->spanCount; ++s)
      spanFill(y, std::max(x1, spans[s].x1), std::min(x2, spans[s].x2));
  }

  void fillWedge(const GrRegion& through, const GrWedge& wedge);
  // Hands `visit(row, x, y)` each point of the state's outline that lies in its region.
  template <class Visit>
  void visitArcOutline(GrArcState& state, int32_t boxWidth, int32_t boxHeight, Visit visit);

  // Band by band from the top, each band's spans from the left, each span over the band's rows.
  template <class Visit>
  static void forEachSpanRow(const GrRegion& region, Visit visit) {
    for (int b = 0; b < region.bandCount(); ++b) {
      const GrBand& band = region.band(b);
      const GrSpan* spans = region.spans(band);
      for (int s = 0; s < band.spanCount; ++s) {
        for (int y = band.top; y < band.bottom; ++y) visit(y, spans[s].x1, spans[s].x2);
      }
    }
  }

  // Band by band from the top, each band's spans from the left, handing over whole spans.
  template <class Visit>
  static void forEachSpan(const GrRegion& region, Visit visit) {
    for (int b = 0; b < region.bandCount(); ++b) {
      const GrBand& band = region.band(b);
      const GrSpan* spans = region.spans(band);
      for (int s = 0; s < band.spanCount; ++s)
        visit(band.top, band.bottom, spans[s].x1, spans[s].x2);
    }
  }

  // Row by row, each row's spans in turn: from the bottom and from the right when asked.
  template <class Visit>
  static void forEachRowFrom(const GrRegion& region, bool bottomFirst, bool rightFirst,
                             Visit visit) {
    const int bands = region.bandCount();
    for (int b = 0; b < bands; ++b) {
      const GrBand& band = region.band(bottomFirst ? bands - 1 - b : b);
      const GrSpan* spans = region.spans(band);
      for (int r = 0; r < band.bottom - band.top; ++r) {
        const int y = bottomFirst ? band.bottom - 1 - r : band.top + r;
        for (int s = 0; s < band.spanCount; ++s) {
          const GrSpan& span = spans[rightFirst ? band.spanCount - 1 - s : s];
          visit(y, span.x1, span.x2);
        }
      }
    }
  }

  // Copies `rows` rows of `count` pixels, top row first; one move when both sides' rows touch.
  static void copyRows(uint8_t* target, ptrdiff_t targetLine, const uint8_t* source,
                       ptrdiff_t sourceLine, int count, int rows) {
    const size_t bytes = size_t(count) * S::bytesPerPixel;
    if (targetLine == ptrdiff_t(bytes) && sourceLine == ptrdiff_t(bytes)) {
      std::memmove(target, source, bytes * size_t(rows));
      return;
    }
    for (int row = 0; row < rows; ++row, target += targetLine, source += sourceLine) {
      std::memmove(target, source, bytes);
    }
  }
  static ptrdiff_t imageLineLength(const GrImage& image) {
    return ptrdiff_t{image.width} * S::bytesPerPixel;
  }

  // working := clip within the rectangle moved by the origin; false when that is empty.
  bool workingRegion(const GrRect& rect, GrRegion& working) const {
    working.setRect(rect.x1 + this->originX_, rect.y1 + this->originY_, rect.x2 + this->originX_,
                    rect.y2 + this->originY_);
    working.intersect(this->clip_);
    return working.hasArea();
  }

  // The working region of a copy between the surface and an image whose point (sx, sy) meets the
  // rectangle's corner, kept to the pixels that the image holds.
  bool clippedImageArea(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy,
                        GrRegion& working) const {
    if (!holdsPixels(image) || !workingRegion(rect, working)) return false;
    const int64_t left = int64_t{rect.x1} + this->originX_ - sx;
    const int64_t top = int64_t{rect.y1} + this->originY_ - sy;
    working.intersectRect(clampedRect(left, top, left + image.width, top + image.height));
    return working.hasArea();
  }

  // Clamps a direct form's device rectangle to the surface and to the image, whose point
  // (sx, sy) lands on the clamped corner; false when nothing is left.
  bool clampDirect(GrRect& area, int32_t& sx, int32_t& sy, int width, int height) const {
    area.x1 = std::max(area.x1, 0);
    area.y1 = std::max(area.y1, 0);
    area.x2 = std::min(area.x2, this->surfaceWidth());
    area.y2 = std::min(area.y2, this->surfaceHeight());
    if (sx < 0) {
      area.x1 = clampToInt(int64_t{area.x1} - sx);
      sx = 0;
    }
    if (sy < 0) {
      area.y1 = clampToInt(int64_t{area.y1} - sy);
      sy = 0;
    }
    area.x2 = clampToInt(std::min<int64_t>(area.x2, int64_t{area.x1} + width - sx));
    area.y2 = clampToInt(std::min<int64_t>(area.y2, int64_t{area.y1} + height - sy));
    return area.x1 < area.x2 && area.y1 < area.y2;
  }

  // An image whose rows this layout can copy unconverted.
  static bool holdsPixels(const GrImage& image) {
    return image.pixels && image.bytesPerPixel == S::bytesPerPixel && image.width > 0 &&
           image.height > 0;
  }
  static uint8_t* imagePixel(const GrImage& image, int x, int y) {
    return image.pixels + (ptrdiff_t{y} * image.width + x) * S::bytesPerPixel;
  }
  static int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  }
  static GrRect clampedRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {clampToInt(x1), clampToInt(y1), clampToInt(x2), clampToInt(y2)};
  }

  void copyMaskedRow(const GrImage& image, const GrBitmap& mask, int x, int y, int count, int sx,
                     int sy) {
    const uint8_t* maskRow = mask.bits + ptrdiff_t{sy} * mask.rowBytes();
    for (int i = 0; i < count; ++i) {
      const int source = sx + i;
      if ((maskRow[source >> 3] >> (source & 7)) & 1)
        this->storeAt(x + i, y, this->loadPixel(imagePixel(image, source, sy)));
    }
  }

  // The working region of drawBits, whose buffers serve every glyph.
  GrRegion bitsWorking_;
  Pixel foreground_ = 0;
  Pixel background_ = S::allOnesPixel;
  int32_t rasterOp_ = copyFunction;
};

#include "graphics/generic_line.h"
#include "graphics/generic_polygon.h"
// Arcs step their wedge edges like polygon edges.
#include "graphics/generic_arc.h"
#include "graphics/generic_text.h"
