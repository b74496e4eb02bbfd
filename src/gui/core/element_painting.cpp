// The element's look: which parts of the screen a change touches, repainting its surface, and compositing its subtree.
#include <limits>

#include "gui/core/box_blur.h"
#include "gui/core/control.h"
#include "gui/core/element.h"
#include "gui/core/paint_manager.h"
#include "gui/images/image_loader.h"

namespace {

// Spares each composite the search for one.
int elementsWithBlurBehind = 0;

// Counts the changes of place, size, visibility, shape and children anywhere, which may move the area of a subtree.
uint64_t geometryChanges = 0;
// A composite right after such a change walks the whole tree, as each frame of a slide does; once the screen rests, as
// while the focus moves, the areas are kept and the subtrees beside the composited area are passed by.
uint64_t changesAtLastComposite = 0;
bool keptAreasInUse = false;

bool Encloses(const kit::IntRect& outer, const kit::IntRect& inner) { return outer.Intersection(inner) == inner; }

kit::Point ToPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void CElement::SetVisible(bool visible) {
  if (visible != visible_ && HoldShownArea()) {
    visible_ = visible;
    NoteGeometryChange();
  } else if (visible != visible_) {
    SetAndInvalidate(visible_, visible);
  }
  MarkDirty();
  Relayout();
  if (parent_) parent_->RunLayout();
}

void CElement::SetAlpha(uint8_t alpha) {
  alpha_ = alpha;
  InvalidateSubtree();
}

uint8_t CElement::GetEffectiveAlpha() const {
  int alpha = alpha_;
  for (const CElement* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    alpha = alpha * ancestor->alpha_ / 255;
  }
  return static_cast<uint8_t>(alpha);
}

void CElement::SetBackgroundColor(kit::Color color) {
  backgroundColor_ = color;
  needsRender_ = true;
  MarkDirty();
}

void CElement::SetForegroundColor(kit::Color color) {
  foregroundColor_ = color;
  needsRender_ = true;
  MarkDirty();
}

void CElement::SetPaintPass(bool& pass, bool draw) {
  pass = draw;
  needsRender_ = needsRender_ || draw;
  MarkDirty();
}

void CElement::SetDrawShadow(bool draw) { SetPaintPass(drawShadow_, draw); }
void CElement::SetDrawOutline(bool draw) { SetPaintPass(drawOutline_, draw); }
void CElement::SetDrawFilling(bool draw) { SetPaintPass(drawFilling_, draw); }
void CElement::SetDrawImage(bool draw) { SetPaintPass(drawImage_, draw); }

void CElement::SetImage(const kit::Bitmap* image) {
  image_ = image;
  MarkDirty();
}

void CElement::SetImagePath(std::string_view path) { SetImage(GetImageLoader().LoadImageByPath(path)); }

void CElement::SetImageResource(const EFI_GUID& guid, uint16_t id) {
  SetImage(GetImageLoader().LoadResourceImage(guid, id));
}

void CElement::SetImagePixels(std::span<const uint8_t> pixels, const EFI_GUID& key) {
  SetImage(GetImageLoader().StorePixelImage(pixels, width_, height_, key));
}

void CElement::SetRotation(int degrees) { SetAndInvalidate(rotation_, degrees); }
void CElement::SetPivotX(int x) { SetAndInvalidate(pivotX_, x); }
void CElement::SetPivotY(int y) { SetAndInvalidate(pivotY_, y); }
void CElement::SetHasOutset(bool has) { SetAndInvalidate(hasOutset_, has); }
void CElement::SetOutset(int outset) { SetAndInvalidate(outset_, outset); }
void CElement::SetColorMatrixEnabled(bool enabled) { SetAndInvalidate(colorMatrixEnabled_, enabled); }

void CElement::SetClipChildren(bool clip) {
  if (clip != clipChildren_) SetAndInvalidate(clipChildren_, clip);
  MarkDirty();
}

void CElement::SetScale(float scale) {
  scale_ = scale;
  MarkDirty();
}

void CElement::SetUserValue(float value) {
  userValue_ = value;
  MarkDirty();
}

void CElement::SetColorMatrix(const kit::ColorMatrix& matrix) {
  colorMatrix_ = std::make_unique<kit::ColorMatrix>(matrix);
  if (colorMatrixEnabled_) InvalidateSubtree();
}

void CElement::SetBlurBehind(bool blur) {
  if (blur == blurBehind_) return;
  elementsWithBlurBehind += blur ? 1 : -1;
  blurBehind_ = blur;
  GetPaintManager().InvalidateScreen();
}

void CElement::SetUseCachedBitmap(bool use) {
  useCachedBitmap_ = use;
  cacheValid_ = false;
  cachedBitmap_.reset();
  MarkDirty();
}

void CElement::MarkDirty() { GetPaintManager().RequestRender(this); }

void CElement::MarkContentDirty() {
  NotifyObservers(ELEMENT_EVENT_CONTENT);
  dirty_ = true;
  FlagRenderPending();
}

void CElement::SetNeedsRender(bool needs) {
  needsRender_ = needs;
  if (dirty_) FlagRenderPending();
}

// An ancestor that is flagged has all of its own ancestors flagged, once a render is over.
void CElement::FlagRenderPending() {
  renderPending_ = true;
  for (CElement* element = parent_; element && !element->renderPending_; element = element->parent_) {
    element->renderPending_ = true;
  }
}

void CElement::FlagRenderPendingSubtree() {
  renderPending_ = true;
  for (CElement* child : Children()) child->FlagRenderPendingSubtree();
}

void CElement::Invalidate() { GetPaintManager().InvalidateElement(this); }

// Children may reach beyond an element that does not clip them, and they move, fade and hide with it.
void CElement::InvalidateSubtree() { InvalidateSubtree(false); }

void CElement::InvalidateSubtreeIfShown() { InvalidateSubtree(true); }

void CElement::InvalidateSubtree(bool onlyIfShown) {
  NoteGeometryChange();
  // One walk up serves both: the caches above are stale, and whatever changes within a subtree whose area is held
  // shows within that area, as it was or as it will be.
  const CElement* held = areaHeld_ ? this : nullptr;
  for (CElement* element = parent_; element; element = element->parent_) {
    element->cacheValid_ = false;
    if (!held && element->areaHeld_) held = element;
  }
  // An element that holds nothing that reaches out of it is soon measured.
  const bool reachesOut = firstChild_ && !clipChildren_;
  const std::optional<kit::IntRect> window = held || !reachesOut ? std::nullopt : WindowOnScreen();
  if (window) {
    if (window->IsEmpty()) return;
    // Where all of the window is dirty already, whatever the subtree covers of it is too: the rows of a long list
    // that move as it is laid out are not each read again.
    if (GetPaintManager().IsAreaDirty(*window)) return GetPaintManager().InvalidateArea(*window);
  }
  if (onlyIfShown && ShowsNothing()) return;
  if (held) return GetPaintManager().MarkHeldAreaChanged(held);
  if (!window) return GetPaintManager().InvalidateArea(ClipToAncestors(GetSubtreeArea()));
  GetPaintManager().InvalidateArea(GetSubtreeAreaWithin(*window).Intersection(*window));
}

// A page that is hidden and shown again before the next composite, or one that is shown and then moved out of sight,
// changes only what differs between where it showed then and where it shows at the composite. Moves of an element
// whose area is held are taken in too.
bool CElement::HoldShownArea() {
  if (!areaHeld_ && !GetPaintManager().HoldArea(this)) return false;
  if (parent_) parent_->InvalidateAncestorCaches();
  return true;
}

void CElement::InvalidateAncestorCaches() {
  for (CElement* element = this; element; element = element->parent_) element->cacheValid_ = false;
}

kit::IntRect CElement::WithRotation(const kit::IntRect& area) const {
  if (rotation_ == 0 || area.IsEmpty()) return area;
  const auto turn =
      kit::Matrix::Rotation(static_cast<float>(rotation_), ToPoint(absoluteX_ + pivotX_, absoluteY_ + pivotY_));
  return area.Union(kit::Round(turn.MapRect(kit::ToRect(area))).Grown(1));
}

kit::IntRect CElement::GetOwnArea() const { return GetScreenRect().Grown(hasOutset_ ? outset_ : 0); }

// No area covers a window without bounds, so the walk goes to the end.
kit::IntRect CElement::GetSubtreeArea() const {
  constexpr int FAR = std::numeric_limits<int>::max();
  return GetSubtreeAreaWithin({-FAR, -FAR, FAR, FAR});
}

kit::IntRect CElement::GetSubtreeAreaWithin(const kit::IntRect& window) const {
  if (!visible_) return {};
  kit::IntRect area = GetOwnArea();
  if (!clipChildren_) {
    for (const CElement* child : Children()) {
      if (area.Contains(window)) break;
      area = area.Union(child->GetSubtreeAreaWithin(window));
    }
  }
  return WithRotation(area);
}

void CElement::NoteGeometryChange() { ++geometryChanges; }

void CElement::BeginComposite() {
  keptAreasInUse = elementsWithBlurBehind == 0 && geometryChanges == changesAtLastComposite;
  changesAtLastComposite = geometryChanges;
}

// The areas of the children are kept until something changes, so that each composite reads them once at most.
const kit::IntRect& CElement::GetKeptSubtreeArea() {
  if (keptSubtreeAreaAt_ == geometryChanges + 1) return keptSubtreeArea_;
  kit::IntRect area;
  if (visible_) {
    area = GetOwnArea();
    if (!clipChildren_) {
      for (CElement* child : Children()) area = area.Union(child->GetKeptSubtreeArea());
    }
    area = WithRotation(area);
  }
  keptSubtreeArea_ = area;
  keptSubtreeAreaAt_ = geometryChanges + 1;
  return keptSubtreeArea_;
}

kit::IntRect CElement::GetVisibleArea() const {
  return visible_ ? ClipToAncestors(WithRotation(GetOwnArea())) : kit::IntRect{};
}

std::optional<kit::IntRect> CElement::WindowOnScreen() const {
  kit::IntRect window = GetPaintManager().GetScreenRect();
  const CElement* element = this;
  while (element->parent_) {
    element = element->parent_;
    if (!element->visible_ || window.IsEmpty()) return kit::IntRect{};
    if (element->rotation_ != 0) return std::nullopt;
    if (element->clipChildren_) window = window.Intersection(element->GetScreenRect());
  }
  return element == GetPaintManager().GetScreenElement() ? window : kit::IntRect{};
}

kit::IntRect CElement::ClipToAncestors(kit::IntRect area) const {
  const CElement* element = this;
  while (element->parent_) {
    element = element->parent_;
    if (!element->visible_ || area.IsEmpty()) return {};
    if (element->rotation_ != 0) area = element->WithRotation(area);
    if (element->clipChildren_) area = area.Intersection(element->GetScreenRect());
  }
  return element == GetPaintManager().GetScreenElement() ? area : kit::IntRect{};
}

std::span<kit::Pixel> CElement::EnsureSurfacePixels() {
  SetNeedsRender(true);
  if (!surface_) surface_ = std::make_unique<CSurface>(width_, height_);
  for (CElement* element = this; element; element = element->parent_) element->subtreeHasSurfaces_ = true;
  return surface_->GetPixels();
}

void CElement::ReleaseSurfaces() {
  if (surface_) {
    dirty_ = true;
    FlagRenderPending();
  }
  surface_.reset();
  cachedBitmap_.reset();
  cacheValid_ = false;
  subtreeHasSurfaces_ = false;
  for (CElement* child : Children()) child->ReleaseSurfaces();
}

bool CElement::IsCulled() {
  bool culled = !visible_;
  if (const CElement* screen = GetPaintManager().GetScreenElement(); screen && !culled) {
    culled = (absoluteX_ < 0 && absoluteX_ + width_ < 0) || absoluteX_ > screen->width_ ||
             (absoluteY_ < 0 && absoluteY_ + height_ < 0) || absoluteY_ > screen->height_;
  }
  if (culled && subtreeHasSurfaces_) ReleaseSurfaces();
  return culled;
}

// A culled element keeps its flag, and so does one that waits: their ancestors are flagged again on the way back.
void CElement::Render(const kit::IntRect& shown) {
  if (IsCulled()) return;
  renderPending_ = false;
  subtreeHasSurfaces_ = true;
  if (dirty_ && needsRender_) {
    // What the clips of its ancestors hide waits until it moves into sight, as a page that slides in does.
    const kit::IntRect area = WithRotation(GetOwnArea());
    if (area.IsEmpty() || area.Intersects(shown)) {
      Repaint();
    } else {
      GetPaintManager().DeferRender();
      renderPending_ = true;
    }
  }
  // A turned element's clip is no rectangle, and a flattened subtree needs all of itself.
  const bool clipsExactly = rotation_ == 0 && !useCachedBitmap_;
  const kit::IntRect inner = !clipsExactly   ? GetPaintManager().GetScreenRect()
                             : clipChildren_ ? shown.Intersection(GetScreenRect())
                                             : shown;
  bool pendingBeneath = false;
  for (CElement* child : Children()) {
    if (child->renderPending_) child->Render(inner);
    pendingBeneath = pendingBeneath || child->renderPending_;
  }
  renderPending_ = renderPending_ || pendingBeneath;
}

void CElement::Repaint() {
  const kit::Bitmap* image = drawImage_ ? image_ : nullptr;
  const bool wasBlank = !surface_ || surface_->IsBlank();
  const bool hadPixels = surface_ && surface_->HasPixels();
  const kit::IntRect shownBefore = hadPixels ? surface_->ShownArea() : kit::IntRect{};
  bool changed = true;
  if (surface_ || listener_ || image || backgroundColor_ != kit::TRANSPARENT) {
    changed = !surface_;
    if (!surface_) surface_ = std::make_unique<CSurface>(width_, height_);
    surface_->BeginRepaint({backgroundColor_, image, scale_, opaque_, keepContent_});
    if (listener_) listener_->Paint(*surface_);
    surface_->EndRepaint();
    changed = changed || surface_->LookChanged();
  }
  dirty_ = false;

  // Containers are marked dirty all the time, and most show nothing of their own; a page's flat ground stays as it was.
  if (!changed || (wasBlank && (!surface_ || surface_->IsBlank()))) return;
  // Clear pixels show nothing: of a label whose text changes, only where the old and the new text lie looks different.
  if (hadPixels && surface_->HasPixels() && rotation_ == 0 && !hasOutset_) {
    InvalidateOwnPart(shownBefore.Union(surface_->ShownArea()));
  } else {
    Invalidate();
  }
  InvalidateAncestorCaches();
}

void CElement::InvalidateOwnPart(const kit::IntRect& part) {
  if (visible_) GetPaintManager().InvalidateArea(ClipToAncestors(part.Moved(absoluteX_, absoluteY_)));
}

bool CElement::Covers(const kit::IntRect& area) const {
  if (!visible_ || alpha_ != 255 || rotation_ != 0 || !Encloses(GetScreenRect(), area)) return false;
  if (surface_ && surface_->IsOpaque() && !colorMatrixEnabled_) return true;
  for (const CElement* child = lastChild_; child; child = child->previousSibling_) {
    if (child->Covers(area)) return true;
  }
  return false;
}

bool CElement::ShowsNothing() const {
  if (!visible_ || alpha_ == 0) return true;
  if (blurBehind_ || (surface_ && !surface_->IsBlank())) return false;
  for (const CElement* child : Children()) {
    if (!child->ShowsNothing()) return false;
  }
  return true;
}

bool CElement::ShowsBlurBehind() const {
  if (elementsWithBlurBehind == 0 || !visible_) return false;
  for (const CElement* child : Children()) {
    if (child->ShowsBlurBehind()) return true;
  }
  return blurBehind_;
}

void CElement::Draw(kit::Canvas& canvas, const kit::IntRect& area, uint8_t parentAlpha) {
  if (!visible_) return;
  if (blurBehind_) BoxBlur(canvas.Target());

  const auto alpha = static_cast<uint8_t>(alpha_ * parentAlpha / 255);
  const kit::IntRect shown = clipChildren_ ? area.Intersection(GetScreenRect()) : area;
  if (alpha == 0 || shown.IsEmpty() || !IsOnScreen()) return;
  if (shown == area && rotation_ == 0) {
    DrawContent(canvas, area, alpha);
    return;
  }

  const kit::CanvasScope scope(canvas);
  if (clipChildren_) canvas.ClipRect(kit::ToRect(GetScreenRect()));
  if (rotation_ == 0) {
    DrawContent(canvas, shown, alpha);
    return;
  }
  const kit::Point pivot = ToPoint(absoluteX_ + pivotX_, absoluteY_ + pivotY_);
  const auto degrees = static_cast<float>(rotation_);
  canvas.Rotate(degrees, pivot);
  DrawContent(canvas, kit::RoundOut(kit::Matrix::Rotation(-degrees, pivot).MapRect(kit::ToRect(shown))).Grown(1),
              alpha);
}

void CElement::DrawContent(kit::Canvas& canvas, const kit::IntRect& area, uint8_t alpha) {
  const kit::Color fade = kit::WithAlpha(kit::BLACK, alpha);
  if (useCachedBitmap_) {
    if (!cacheValid_) BuildCachedBitmap();
    canvas.DrawBitmap(*cachedBitmap_, ToPoint(absoluteX_, absoluteY_), {.color = fade});
    return;
  }

  // Every page ever shown stays in the tree, so it pays to start at the topmost child that hides the rest. Such a child
  // lies within its parent as a rule, so the rows of a list that the area misses are not searched: at worst, what is
  // hidden is drawn too.
  CElement* first = alpha == 255 && Encloses(GetScreenRect(), area) ? lastChild_ : nullptr;
  while (first && !first->Covers(area)) first = first->previousSibling_;
  if (!first) {
    first = firstChild_;
    if (surface_ && GetScreenRect().Intersects(area)) {
      const kit::ColorMatrix* matrix = colorMatrixEnabled_ ? colorMatrix_.get() : nullptr;
      surface_->Composite(canvas, absoluteX_, absoluteY_, {.color = fade, .colorMatrix = matrix});
    }
  }
  // What a subtree draws lies within its area; a blur, though, reads all that is beneath.
  for (CElement* child = first; child; child = child->nextSibling_) {
    if (!keptAreasInUse || child->GetKeptSubtreeArea().Intersects(area)) child->Draw(canvas, area, alpha);
  }
}

void CElement::BuildCachedBitmap() {
  cachedBitmap_.reset();
  cachedBitmap_ = std::make_unique<kit::Bitmap>(width_, height_);
  kit::Canvas canvas(*cachedBitmap_);
  if (surface_) surface_->Composite(canvas, 0, 0, {});
  canvas.Translate(static_cast<float>(-absoluteX_), static_cast<float>(-absoluteY_));
  for (CElement* child : Children()) child->Draw(canvas, GetScreenRect());
  // Children that are off the screen are not drawn, and would be missing once the element has moved.
  cacheValid_ = Encloses(GetPaintManager().GetScreenRect(), GetScreenRect());
}
