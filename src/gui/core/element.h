// The visual node of the front end. The screen is one tree of elements; each has a place, a size, a look and,
// optionally, a control that paints it and takes its events, and a layout that places its children.
//
//   CElement* row = page->AddElement();
//   CLabel* title = row->Add<CLabel>();
//
// A parent owns its children and an element its control, so these pointers are good for as long as the parent is.
// Setters act even when the value is unchanged: widgets set a size again to have their parts placed again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/core/alignment.h"
#include "gui/core/element_events.h"
#include "gui/core/layout.h"
#include "gui/core/pending_callback.h"
#include "gui/core/weak_element.h"
#include "kit/bitmap.h"
#include "kit/paint.h"
#include "platform/ref.h"
#include "platform/uefi/base.h"
#include "post/keys/key_actions.h"

class CControl;
class CSurface;
namespace kit {
class Canvas;
}

enum class HitMode { ANY_ELEMENT, POINTER_TARGETS };

class CElement final : public RefCounted {
 public:
  class ChildRange;

  // Without a parent: for the root of a tree, made with MakeRef<CElement>().
  CElement();
  ~CElement() override;

  // ---- The tree ----

  // A new last child, which inherits the foreground colour. The layout is not told; see NotifyChildAdded.
  CElement* AddElement();
  // A new control, built as T(*this, arguments...), whose element becomes the last child.
  template <typename T, typename... Arguments>
  T* Add(Arguments&&... arguments) {
    return MakeRef<T>(*this, std::forward<Arguments>(arguments)...).get();
  }
  // Takes the child from its present parent, if it has one.
  CElement* AppendChild(Ref<CElement> child);
  void NotifyChildAdded(CElement* child);
  // These destroy the element, with its subtree and controls, unless somebody else holds a Ref to it.
  void RemoveChild(CElement* child);
  void RemoveFromParent();

  // The last child is drawn on top and hit first. Layouts follow the same order.
  void MoveChildToTop(CElement* child);
  void MoveChildToBottom(CElement* child);
  void BringToFront();
  void SendToBack();
  // The listed children follow each other in that order, after any that are not listed.
  void SetChildOrder(std::span<CElement* const> children);

  CElement* GetParent() const { return parent_; }
  CElement* GetFirstChild() const { return firstChild_.get(); }
  CElement* GetLastChild() const { return lastChild_; }
  CElement* GetNextSibling() const { return nextSibling_.get(); }
  CElement* GetPrevSibling() const { return previousSibling_; }
  // for (CElement* child : element->Children()). The body must not remove or reorder them.
  ChildRange Children() const;
  // Whether `element` is this one or a descendant.
  bool Contains(const CElement* element) const;

  // Wide enough for the address of whatever the element stands for.
  uintptr_t GetId() const { return id_; }
  void SetId(uintptr_t id) { id_ = id; }
  CElement* FindById(uintptr_t id);

  CControl* GetListener() const { return listener_.get(); }
  void SetListener(Ref<CControl> control);

  // ---- Geometry ----

  // Relative to the origin parent, which is the parent unless set otherwise.
  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetX(int x);
  void SetY(int y);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetPosition(int x, int y);
  void SetSize(int width, int height);
  void SetBounds(int x, int y, int width, int height);

  int GetAbsoluteX() const { return absoluteX_; }
  int GetAbsoluteY() const { return absoluteY_; }
  int OffsetXOf(const CElement* other) const { return other->absoluteX_ - absoluteX_; }
  int OffsetYOf(const CElement* other) const { return other->absoluteY_ - absoluteY_; }
  kit::IntRect GetScreenRect() const { return kit::IntRect::FromSize(absoluteX_, absoluteY_, width_, height_); }
  bool ContainsPoint(int screenX, int screenY) const { return GetScreenRect().Contains(screenX, screenY); }
  bool IsOnScreen() const;
  // The topmost descendant at the point, else this element when the point is inside it.
  CElement* HitTest(int screenX, int screenY, HitMode mode);

  CElement* GetOriginParent() const { return originParent_; }
  void SetOriginParent(CElement* origin);
  // Children added from now on take this as their origin, unless they have IgnoreChildOrigin.
  CElement* GetChildOriginParent() const { return childOriginParent_; }
  void SetChildOriginParent(CElement* origin) { childOriginParent_ = origin; }
  bool GetIgnoreChildOrigin() const { return ignoreChildOrigin_; }
  void SetIgnoreChildOrigin(bool ignore) { ignoreChildOrigin_ = ignore; }

  // Alignment in the parent; the margin is the distance kept from its edge.
  Alignment GetHAlign() const { return hAlign_; }
  Alignment GetVAlign() const { return vAlign_; }
  void SetHAlign(Alignment alignment);
  void SetVAlign(Alignment alignment);
  int GetMarginX() const { return marginX_; }
  int GetMarginY() const { return marginY_; }
  void SetMarginX(int margin) { marginX_ = margin; }
  void SetMarginY(int margin) { marginY_ = margin; }
  // Aligns the element and whatever is aligned below it.
  void ApplyAlignment();

  // An auto-sized element follows the extent of its visible children; a label's element follows its text.
  bool GetAutoSizeBoth() const { return autoSizeBoth_; }
  bool GetAutoSizeWidth() const { return autoSizeWidth_; }
  bool GetAutoSizeHeight() const { return autoSizeHeight_; }
  void SetAutoSizeBoth(bool on) { autoSizeBoth_ = on; }
  void SetAutoSizeWidth(bool on) { autoSizeWidth_ = on; }
  void SetAutoSizeHeight(bool on) { autoSizeHeight_ = on; }
  int GetAutoWidthPadding1() const { return autoWidthPadding1_; }
  int GetAutoWidthPadding2() const { return autoWidthPadding2_; }
  void SetAutoWidthPadding1(int padding) { autoWidthPadding1_ = padding; }
  void SetAutoWidthPadding2(int padding) { autoWidthPadding2_ = padding; }
  void AutoSize();

  // Children are drawn and hit only inside the element.
  bool GetClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool clip);
  // The nearest ancestor that clips, else the screen element.
  CElement* GetClipAncestor() const;
  void KeepInsideClipAncestor();
  // Runs KeepInsideClipAncestor after every size change.
  bool GetKeepInsideClip() const { return keepInsideClip_; }
  void SetKeepInsideClip(bool keep) { keepInsideClip_ = keep; }

  // ---- Layout and observers ----

  CLayout* GetLayout() const { return layout_.get(); }
  template <typename T>
  T* SetLayout(Ref<T> layout) {
    AdoptLayout(layout.get());
    return layout.get();
  }
  // Has the layout place the children. RunLayout also tells the observers of ELEMENT_EVENT_RELAYOUT.
  void Relayout();
  void RunLayout();
  // Layouts skip the element, and its moves do not lay the parent out again.
  bool IsLayoutExempt() const { return layoutExempt_; }
  void SetLayoutExempt(bool exempt) { layoutExempt_ = exempt; }

  // Controls use CControl::Observe, which cancels the callback when the control goes.
  CPendingCallback* AddObserver(Ref<CPendingCallback> callback, ElementEventMask mask);
  void RemoveObserver(CPendingCallback* callback);
  void NotifyObservers(ElementEventMask mask);

  // ---- Look ----

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  uint8_t GetEffectiveAlpha() const;
  kit::Color GetBackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(kit::Color color);
  kit::Color GetForegroundColor() const { return foregroundColor_; }
  void SetForegroundColor(kit::Color color);

  // The passes of a frame control: its shadow, its one-pixel outline and its filling.
  bool GetDrawShadow() const { return drawShadow_; }
  bool GetDrawOutline() const { return drawOutline_; }
  bool GetDrawFilling() const { return drawFilling_; }
  void SetDrawShadow(bool draw);
  void SetDrawOutline(bool draw);
  void SetDrawFilling(bool draw);

  // The picture is stretched over the element while DrawImage is set. It belongs to the image cache and may be null.
  bool GetDrawImage() const { return drawImage_; }
  void SetDrawImage(bool draw);
  const kit::Bitmap* GetImage() const { return image_; }
  void SetImage(const kit::Bitmap* image);
  void SetImagePath(std::string_view path);
  // With id 0 the GUID names a firmware-volume file, otherwise an image set.
  void SetImageResource(const EFI_GUID& guid, uint16_t id);
  // Width x Height pixels, copied into the cache under the key.
  void SetImagePixels(std::span<const uint8_t> pixels, const EFI_GUID& key);

  // In degrees, clockwise about the pivot, which is relative to the element. The children turn with it.
  int GetRotation() const { return rotation_; }
  int GetPivotX() const { return pivotX_; }
  int GetPivotY() const { return pivotY_; }
  void SetRotation(int degrees);
  void SetPivotX(int x);
  void SetPivotY(int y);
  // How far beyond its edges the screen is refreshed with the element.
  bool GetHasOutset() const { return hasOutset_; }
  int GetOutset() const { return outset_; }
  void SetHasOutset(bool has);
  void SetOutset(int outset);
  // Scales what is painted on the element, not its size or children.
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  bool GetColorMatrixEnabled() const { return colorMatrixEnabled_; }
  void SetColorMatrixEnabled(bool enabled);
  void SetColorMatrix(const kit::ColorMatrix& matrix);
  // Blurs the whole screen beneath the element. Every composite is then a full one.
  bool GetBlurBehind() const { return blurBehind_; }
  void SetBlurBehind(bool blur);
  kit::BlurStyle GetBlurStyle() const { return blurStyle_; }
  void SetBlurStyle(kit::BlurStyle style) { blurStyle_ = style; }

  // ---- Painting ----

  // Has the element repainted by the next pass.
  void MarkDirty();
  // Has its place on the screen composited again, from the surfaces as they are.
  void Invalidate();
  // Has the next render visit every element of the subtree, as on a screen of another size.
  void FlagRenderPendingSubtree();
  // Before the tree is drawn into the dirty areas.
  static void BeginComposite();
  bool IsDirty() const { return dirty_; }
  // Only elements that have this are painted at all. Colours, DrawImage and the frame passes set it.
  bool GetNeedsRender() const { return needsRender_; }
  void SetNeedsRender(bool needs);
  // A promise that the control paints every pixel opaque, so that nothing beneath need be drawn.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  bool GetKeepContent() const { return keepContent_; }
  void SetKeepContent(bool keep) { keepContent_ = keep; }
  // Flattens the subtree into one bitmap until something in it changes.
  bool GetUseCachedBitmap() const { return useCachedBitmap_; }
  void SetUseCachedBitmap(bool use);
  CSurface* GetSurface() const { return surface_.get(); }
  // Empty when the pool has no room.
  std::span<kit::Pixel> EnsureSurfacePixels();

  // These are for the paint manager.
  void MarkContentDirty();
  void InvalidateCache() { cacheValid_ = false; }
  void ReleaseSurfaces();
  // Where the subtree lies on the screen now, and what of that its ancestors' clips leave.
  kit::IntRect GetWholeSubtreeArea() const { return GetSubtreeArea(); }
  kit::IntRect GetShownSubtreeArea() const { return ClipToAncestors(GetSubtreeArea()); }
  // Set while the paint manager holds the area that the subtree showed in at the last composite.
  void SetAreaHeld(bool held) { areaHeld_ = held; }
  // A hidden or off-screen element is culled, and gives up the surfaces of its subtree.
  bool IsCulled();
  // Repaints the dirty elements of the subtree that reach into `shown`, the part of the screen that its ancestors'
  // clips leave.
  void Render(const kit::IntRect& shown);
  // Composites the subtree into `area` of a canvas that is in screen coordinates and clipped to that area.
  void Draw(kit::Canvas& canvas, const kit::IntRect& area, uint8_t parentAlpha = 255);
  // Whether the subtree paints every pixel of the area opaque.
  bool Covers(const kit::IntRect& area) const;
  // The part of the screen that depends on the element, after rotation and clipping. Empty while it cannot be seen.
  kit::IntRect GetVisibleArea() const;
  bool ShowsBlurBehind() const;

  // ---- Focus and selection ----

  // The focus searches find only elements that have a control and both flags.
  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  bool IsFocusEnabled() const { return focusEnabled_; }
  void SetFocusEnabled(bool enabled) { focusEnabled_ = enabled; }
  // While the element has the focus, its keys go to the next entry of the focus order.
  bool GetPassKeysToNext() const { return passKeysToNext_; }
  void SetPassKeysToNext(bool pass) { passKeysToNext_ = pass; }
  bool GetAcceptsPointer() const { return acceptsPointer_; }
  void SetAcceptsPointer(bool accepts) { acceptsPointer_ = accepts; }

  // The descendant that the focus searches and AdvanceSelection enter first.
  CElement* GetActiveChild() const { return activeChild_; }
  void SetActiveChild(CElement* descendant);
  // The first element that can take the focus in `start` and its next (previous) siblings. `start` may be null.
  static CElement* FindFocusableForward(CElement* start);
  static CElement* FindFocusableBackward(CElement* start);

  bool IsSelectionEnabled() const { return selectionEnabled_; }
  void SetSelectionEnabled(bool enabled) { selectionEnabled_ = enabled; }
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }
  CElement* GetSelectedChild() const { return selectedChild_; }
  void SetSelectedChild(CElement* descendant) { selectedChild_ = descendant; }
  // Moves the selection to the end of the chain of active children.
  void AdvanceSelection();

  // Kept for the element's owner; the framework does not read them.
  bool GetOwnerFlag() const { return ownerFlag_; }
  void SetOwnerFlag(bool flag) { ownerFlag_ = flag; }
  bool GetOwnerFlag2() const { return ownerFlag2_; }
  void SetOwnerFlag2(bool flag) { ownerFlag2_ = flag; }
  float GetUserValue() const { return userValue_; }
  void SetUserValue(float value);

  // ---- Events: each goes to the control, and keeps the element alive until the control returns ----

  // Without a control, these five go on to the parent.
  void OnPointerDown(const PointerEvent& event);
  void OnPointerUp(const PointerEvent& event);
  void OnPointerUpOutside(const PointerEvent& event);
  void OnPointerHover(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  // Without a control, these end here.
  void OnClick(const PointerEvent& event);
  void OnPointerButton3(const PointerEvent& event);
  void OnPointerDrag(const PointerEvent& event);
  bool OnKey(ActionCode action);
  void OnFocusGained();
  void OnFocusLost();
  void OnTimer(uint32_t parameter);
  void Notify(Notification code);
  // To the nearest ancestor that has a control.
  void NotifyAncestor(Notification code);
  // To this element and then every descendant.
  void BroadcastNotify(Notification code);
  CElement* GetListeningAncestor() const;

 private:
  friend class CFocusNavigator;
  friend class DeferredLayout;
  friend class WeakElement;

  struct Observer {
    Ref<CPendingCallback> callback;
    ElementEventMask mask;
  };
  enum class Change { POSITION, SIZE };

  void LinkChild(Ref<CElement> child, CElement* before);
  Ref<CElement> UnlinkChild(CElement* child);
  void SetParent(CElement* parent);

  void MoveTo(int x, int y);
  void UpdateAbsolutePosition();
  void Resize(int width, int height, ElementEventMask event);
  void TellParent(Change change);
  void AdoptLayout(CLayout* layout);
  void OnChildGeometryChanged(Change change, bool relayout);
  void RunDeferredLayout();
  void FitToChildren();

  template <typename T>
  void SetAndInvalidate(T& property, T value) {
    InvalidateSubtree();
    property = value;
    InvalidateSubtree();
  }
  void SetPaintPass(bool& pass, bool draw);
  void InvalidateSubtree();
  // For a change that a subtree showing nothing does not show: its place among its siblings.
  void InvalidateSubtreeIfShown();
  void InvalidateSubtree(bool onlyIfShown);
  // For a change of the element's visibility: false when it has to be invalidated as any other change.
  bool HoldShownArea();
  void InvalidateAncestorCaches();
  kit::IntRect WithRotation(const kit::IntRect& area) const;
  kit::IntRect GetOwnArea() const;
  kit::IntRect GetSubtreeArea() const;
  // GetSubtreeArea where it reaches into `window`: the two are the same once cut to it. The walk stops as soon as the
  // window is covered, so that a long list is not read to its end.
  kit::IntRect GetSubtreeAreaWithin(const kit::IntRect& window) const;
  // GetSubtreeArea, as of the last change of geometry.
  const kit::IntRect& GetKeptSubtreeArea();
  static void NoteGeometryChange();
  // Nothing in the subtree has drawn anything, or it is all hidden or clear.
  bool ShowsNothing() const;
  kit::IntRect ClipToAncestors(kit::IntRect area) const;
  // The part of the screen that the element's subtree can show in, cut by the clips above it: empty where it cannot
  // show at all, and none where an ancestor turns it, as what it shows is then no rectangle.
  std::optional<kit::IntRect> WindowOnScreen() const;
  // The element, or one beneath it, may be dirty or hold surfaces that it no longer needs: a render visits only
  // the subtrees so flagged, and not the rows and pages that stay as they were.
  void FlagRenderPending();
  // An ancestor that is flagged has all of its own ancestors flagged.
  void FlagAligned();
  void Repaint();
  // A part of its own surface, in the surface's pixels.
  void InvalidateOwnPart(const kit::IntRect& part);
  void DrawContent(kit::Canvas& canvas, const kit::IntRect& area, uint8_t alpha);
  void BuildCachedBitmap();

  CElement* parent_ = nullptr;
  Ref<CElement> firstChild_;
  CElement* lastChild_ = nullptr;
  Ref<CElement> nextSibling_;
  CElement* previousSibling_ = nullptr;
  Ref<CControl> listener_;
  Ref<CLayout> layout_;
  std::vector<Observer> observers_;
  WeakElement* watchers_ = nullptr;
  WeakElement originParent_;
  WeakElement childOriginParent_;
  WeakElement activeChild_;
  WeakElement selectedChild_;
  uintptr_t id_ = 0;

  std::unique_ptr<CSurface> surface_;
  std::unique_ptr<kit::Bitmap> cachedBitmap_;
  std::unique_ptr<kit::ColorMatrix> colorMatrix_;
  const kit::Bitmap* image_ = nullptr;

  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int absoluteX_ = 0, absoluteY_ = 0;
  int marginX_ = 0, marginY_ = 0;
  int autoWidthPadding1_ = 0, autoWidthPadding2_ = 0;
  int rotation_ = 0, pivotX_ = 0, pivotY_ = 0;
  int outset_ = 0;
  int layoutDeferrals_ = 0;
  int autoSizeDepth_ = 0;
  float scale_ = 1;
  float userValue_ = 0;
  kit::Color backgroundColor_ = kit::TRANSPARENT;
  kit::Color foregroundColor_ = kit::TRANSPARENT;
  Alignment hAlign_ = ALIGN_NONE;
  Alignment vAlign_ = ALIGN_NONE;
  kit::BlurStyle blurStyle_ = kit::BlurStyle::Normal;
  uint8_t alpha_ = 255;

  bool visible_ = true;
  bool drawOutline_ = true;
  bool drawFilling_ = true;
  bool drawShadow_ = false;
  bool drawImage_ = false;
  bool needsRender_ = false;
  bool opaque_ = false;
  bool keepContent_ = false;
  bool useCachedBitmap_ = false;
  bool colorMatrixEnabled_ = false;
  bool blurBehind_ = false;
  bool hasOutset_ = false;
  bool clipChildren_ = false;
  bool keepInsideClip_ = false;
  bool ignoreChildOrigin_ = false;
  bool layoutExempt_ = false;
  bool autoSizeBoth_ = false;
  bool autoSizeWidth_ = false;
  bool autoSizeHeight_ = false;
  bool focusable_ = false;
  bool focusEnabled_ = false;
  bool passKeysToNext_ = false;
  bool acceptsPointer_ = false;
  bool selectionEnabled_ = false;
  bool selected_ = false;
  bool ownerFlag_ = false;
  bool ownerFlag2_ = false;

  bool dirty_ = false;
  bool cacheValid_ = false;
  bool subtreeHasSurfaces_ = false;  // spares each render a walk through the hidden pages
  bool renderPending_ = false;       // see FlagRenderPending
  bool alignsBelow_ = false;         // the element or one below it has an alignment; kept when it is dropped
  bool areaHeld_ = false;            // see SetAreaHeld
  bool isOriginOfOthers_ = false;    // some element that is not a child moves with this one
  bool wasInFocusOrder_ = false;     // spares the navigator a search for each new row
  bool layingOut_ = false;
  bool relayoutWanted_ = false;
  bool autoSizeWanted_ = false;

  kit::IntRect keptSubtreeArea_;
  uint64_t keptSubtreeAreaAt_ = 0;  // the count of geometry changes + 1 when it was kept; 0 for never
};

class CElement::ChildRange {
 public:
  struct Iterator {
    CElement* element;

    CElement* operator*() const { return element; }
    void operator++() { element = element->GetNextSibling(); }
    bool operator==(const Iterator&) const = default;
  };

  explicit ChildRange(CElement* first) : first_(first) {}
  Iterator begin() const { return {first_}; }
  Iterator end() const { return {nullptr}; }

 private:
  CElement* first_;
};

inline CElement::ChildRange CElement::Children() const { return ChildRange(GetFirstChild()); }
