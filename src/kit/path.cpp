/*
 * Builds outlines from points, tags and contour ends, and has FreeType stroke them or turn them
 * into coverage. Path points are float pixels; the nested Outline class converts them to
 * FreeType's 1/64 pixel units for the length of one call and borrows the other two arrays.
 * Stroking reads FreeType's result back into a new path, while rasterising delivers runs of equal
 * coverage to a handler, which ToMask uses to fill a mask. Glyph outlines that are already in
 * FreeType's form take a direct way to a mask, without becoming a path.
 */
#include "kit/path.h"

#include <algorithm>
#include <climits>

#include "kit/font_engine.h"
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace kit {
namespace {

constexpr float SUBPIXELS = 64;
// FreeType reports runs with 16-bit positions.
constexpr float COORDINATE_LIMIT = 32000;
// Contour ends are stored as shorts, so the index of the last point must fit one.
constexpr size_t MAX_POINTS = SHRT_MAX;
// In 16.16 fixed point, so 4; corners sharper than this allows are bevelled.
constexpr FT_Fixed MITER_LIMIT = 4 << 16;
// How far from a corner, in radii, the control points of a quarter circle lie.
constexpr float ARC_CONTROL = 1 - 0.5522847f;

// Clamping before scaling keeps the result at 2048000 or less in size, well within the range where
// Round does not saturate.
FT_Pos ToSubpixels(float value) { return Round(std::clamp(value, -COORDINATE_LIMIT, COORDINATE_LIMIT) * SUBPIXELS); }

// FreeType passes several runs of one row at a time; the handler gets them one by one.
void ReportRuns(int y, int count, const FT_Span* spans, void* handler) {
  for (const FT_Span& span : std::span(spans, count)) {
    (*static_cast<const Path::RunHandler*>(handler))(span.x, y, span.len, span.coverage);
  }
}

}  // namespace

// A path as FreeType takes it. FreeType only reads the arrays that are borrowed from the path.
class Path::Outline {
 public:
  // The path must outlive this object and stay unchanged, since the tags and contour ends still
  // point into it.
  explicit Outline(const Path& path) {
    points_.reserve(path.points_.size());
    for (const Point& point : path.points_) points_.push_back({ToSubpixels(point.x), ToSubpixels(point.y)});
    outline_.n_contours = static_cast<short>(path.contourEnds_.size());
    outline_.n_points = static_cast<short>(points_.size());
    outline_.points = points_.data();
    // The casts only satisfy FreeType's field types, which are not const.
    outline_.tags = const_cast<char*>(path.tags_.data());
    outline_.contours = const_cast<short*>(path.contourEnds_.data());
  }

  FT_Outline* Get() { return &outline_; }

 private:
  std::vector<FT_Vector> points_;
  FT_Outline outline_ = {};
};

void Path::Add(Point point, char tag) {
  // Points past the limit are dropped, and their tags with them, so that the two arrays stay the
  // same length.
  if (points_.size() == MAX_POINTS) return;
  points_.push_back(point);
  tags_.push_back(tag);
}

void Path::EndContour() {
  // Each end is the index of the contour's last point, not a count: a first contour of four points
  // ends at 3.
  if (!points_.empty()) contourEnds_.push_back(static_cast<short>(points_.size() - 1));
}

Path Path::Polygon(std::span<const Point> corners) {
  Path path;
  for (const Point& corner : corners) path.Add(corner, FT_CURVE_TAG_ON);
  path.EndContour();
  return path;
}

Path Path::Polyline(std::span<const Point> points) {
  Path path = Polygon(points);
  // Only stroking looks at this: an open path gets two ends instead of a closing side. Filling
  // closes the contour regardless.
  path.open_ = true;
  return path;
}

Path Path::RoundRect(const Rect& rect, float radius) {
  const Point corners[] = {
      {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
  // Half the shorter side is the most that fits, as two corners share each side: a 40 by 10
  // rectangle gets at most 5.
  radius = std::min({radius, rect.Width() / 2, rect.Height() / 2});
  if (!(radius > 0)) return Polygon(corners);

  // The direction of the side that leaves each corner, going clockwise.
  constexpr Point SIDES[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  Path path;
  for (int i = 0; i < 4; ++i) {
    const auto along = [&](Point side, float distance) {
      return Point{corners[i].x + side.x * distance, corners[i].y + side.y * distance};
    };
    // The path comes in along the previous corner's side, so a negative distance lies before the
    // corner. With the first corner at (0, 0) and a radius of 10, the curve starts at (0, 10), has
    // its control points near (0, 4.48) and (4.48, 0), and ends at (10, 0). Straight sides need no
    // points of their own, because each curve's end joins the next one's start.
    const Point arriving = SIDES[(i + 3) % 4];
    path.Add(along(arriving, -radius), FT_CURVE_TAG_ON);
    path.Add(along(arriving, -radius * ARC_CONTROL), FT_CURVE_TAG_CUBIC);
    path.Add(along(SIDES[i], radius * ARC_CONTROL), FT_CURVE_TAG_CUBIC);
    path.Add(along(SIDES[i], radius), FT_CURVE_TAG_ON);
  }
  path.EndContour();
  return path;
}

Path Path::FromOutline(const FT_Outline& outline) {
  Path path;
  for (int i = 0; i < outline.n_points; ++i) {
    const FT_Vector point = outline.points[i];
    path.Add({static_cast<float>(point.x) / SUBPIXELS, static_cast<float>(point.y) / SUBPIXELS}, outline.tags[i]);
  }
  path.contourEnds_.assign(outline.contours, outline.contours + outline.n_contours);
  return path;
}

Mask Path::FlippedOutlineToMask(FT_Outline& outline, const IntRect& clip) {
  const std::span points(outline.points, static_cast<size_t>(std::max<short>(outline.n_points, 0)));
  // This changes the caller's outline in place: FreeType's y axis points up and the mask's down.
  // Using the same outline again would find it upside down.
  for (FT_Vector& point : points) point.y = -point.y;
  IntRect bounds;
  if (!points.empty()) {
    const auto [left, right] = std::ranges::minmax(points, {}, &FT_Vector::x);
    const auto [top, bottom] = std::ranges::minmax(points, {}, &FT_Vector::y);
    const auto pixels = [](FT_Pos subpixels) { return static_cast<float>(subpixels) / SUBPIXELS; };
    bounds = RoundOut({pixels(left.x), pixels(top.y), pixels(right.x), pixels(bottom.y)});
  }
  Mask mask(clip.Intersection(bounds));
  // If the pool had no room, the mask's bounds are empty and so is this area, which ends the work
  // before FreeType could write through a null pointer.
  const IntRect area = mask.Bounds().Intersection(bounds);
  if (area.IsEmpty()) return mask;
  constexpr FT_Pos LIMIT = static_cast<FT_Pos>(COORDINATE_LIMIT * SUBPIXELS);
  // The limit is applied after the bounds were measured, and only for the rasteriser's sake.
  for (FT_Vector& point : points) point = {std::clamp(point.x, -LIMIT, LIMIT), std::clamp(point.y, -LIMIT, LIMIT)};
  // Filled by the non-zero rule, as a path is, whatever the font asks for.
  FT_Outline filled = outline;
  filled.flags = FT_OUTLINE_NONE;
  FT_Raster_Params parameters = {};
  parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  // Direct mode hands over runs instead of drawing a bitmap. Pixels that no run reaches keep the
  // zero they were created with.
  parameters.gray_spans = [](int y, int count, const FT_Span* spans, void* target) {
    Mask& covered = *static_cast<Mask*>(target);
    for (const FT_Span& span : std::span(spans, count)) std::fill_n(covered.At(span.x, y), span.len, span.coverage);
  };
  parameters.user = &mask;
  // The clip box keeps every run within the mask, which At does not check itself.
  parameters.clip_box = {area.left, area.top, area.right, area.bottom};
  FT_Outline_Render(FontEngine(), &filled, &parameters);
  return mask;
}

Path Path::Transformed(const Matrix& matrix) const {
  Path path = *this;
  for (Point& point : path.points_) point = matrix.Map(point);
  return path;
}

Path Path::Stroked(float width) const {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(FontEngine(), &stroker) != 0) return {};
  // FreeType takes the distance from the centre line to the edge, hence half the width.
  FT_Stroker_Set(stroker, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_MITER_FIXED,
                 MITER_LIMIT);

  Path path;
  FT_UInt pointCount = 0;
  FT_UInt contourCount = 0;
  FT_Outline stroked = {};
  if (FT_Stroker_ParseOutline(stroker, Outline(*this).Get(), open_) == 0 &&
      FT_Stroker_GetCounts(stroker, &pointCount, &contourCount) == 0 &&
      FT_Outline_New(FontEngine(), pointCount, static_cast<FT_Int>(contourCount), &stroked) == 0) {
    // The export appends.
    stroked.n_points = 0;
    stroked.n_contours = 0;
    FT_Stroker_Export(stroker, &stroked);
    // The points are copied, so the FreeType outline can be freed right after.
    path = FromOutline(stroked);
    FT_Outline_Done(FontEngine(), &stroked);
  }
  FT_Stroker_Done(stroker);
  return path;
}

// Control points count too, so the box may be larger than the curves but does not cut them off.
IntRect Path::Bounds() const {
  if (points_.empty()) return {};
  const auto [left, right] = std::ranges::minmax(points_, {}, &Point::x);
  const auto [top, bottom] = std::ranges::minmax(points_, {}, &Point::y);
  return RoundOut({left.x, top.y, right.x, bottom.y});
}

void Path::Rasterize(const IntRect& clip, const RunHandler& onRun) const {
  // The rasteriser's time grows with the clip box, not with the outline.
  const IntRect area = clip.Intersection(Bounds());
  if (area.IsEmpty()) return;
  FT_Raster_Params parameters = {};
  parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  parameters.gray_spans = ReportRuns;
  parameters.user = const_cast<RunHandler*>(&onRun);
  parameters.clip_box = {area.left, area.top, area.right, area.bottom};
  // The temporary Outline lives until the render call returns, which is as long as FreeType needs
  // its arrays.
  FT_Outline_Render(FontEngine(), Outline(*this).Get(), &parameters);
}

Mask Path::ToMask(const IntRect& clip) const {
  Mask mask(clip.Intersection(Bounds()));
  // Passing the mask's own bounds instead of the clip keeps runs inside it, and makes this do
  // nothing when it has no storage.
  Rasterize(mask.Bounds(),
            [&mask](int x, int y, int count, uint8_t coverage) { std::fill_n(mask.At(x, y), count, coverage); });
  return mask;
}

}  // namespace kit
