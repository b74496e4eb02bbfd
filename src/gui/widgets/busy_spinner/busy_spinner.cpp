#include "gui/widgets/busy_spinner/busy_spinner.h"

#include "gui/containers/root_control/root_control.h"
#include "pictures/widgets.h"

namespace {

constexpr uint32_t FAST_PERIOD_MS = 33;
constexpr uint32_t MEDIUM_PERIOD_MS = 62;
constexpr uint32_t SLOW_PERIOD_MS = 500;
constexpr int DEGREES_PER_STEP = 24;
constexpr int FULL_TURN = 360;

// Whether a page that lies over the one that holds the element, such as a dialog, hides it.
bool IsCoveredByAPage(const CElement& element) {
  const CElement* layer = GetRootControl().GetPageLayer();
  const CElement* page = &element;
  while (page->GetParent() && page->GetParent() != layer) page = page->GetParent();
  if (page->GetParent() != layer) return false;
  const kit::IntRect place = element.GetScreenRect();
  for (const CElement* above = page->GetNextSibling(); above; above = above->GetNextSibling()) {
    if (above->IsVisible() && above->GetScreenRect().Intersects(place)) return true;
  }
  return false;
}

}  // namespace

CBusySpinner::CBusySpinner(CElement& parent) : CWidget(parent) {
  animation_.SetRepeat(CAnimation::Repeat::AUTO_REVERSE);
  GetElement()->SetNeedsRender(true);
}

void CBusySpinner::SetSpinnerStyle(SpinnerStyle style) {
  switch (style) {
    case SPINNER_SIX_FRAMES:
    case SPINNER_TEN_FRAMES:
      tenFrames_ = style == SPINNER_TEN_FRAMES;
      frame_ %= FrameCount();
      [[fallthrough]];
    case SPINNER_FAST:
    case SPINNER_FAST_ALTERNATE: animation_.SetDuration(FAST_PERIOD_MS); break;
    case SPINNER_SLOW: animation_.SetDuration(SLOW_PERIOD_MS); break;
    case SPINNER_MEDIUM: animation_.SetDuration(MEDIUM_PERIOD_MS); break;
  }
}

void CBusySpinner::RunSpinner(bool start) {
  ticks_ = 0;
  if (start) {
    animation_.Start();
  } else {
    animation_.Stop();
    angle_ = 0;
  }
  GetElement()->MarkDirty();
}

void CBusySpinner::SetRotatingImageId(uint16_t id) {
  rotatingImageId_ = id;
  GetElement()->MarkDirty();
}

void CBusySpinner::SetFixedImageId(uint16_t id) {
  fixedImageId_ = id;
  GetElement()->MarkDirty();
}

void CBusySpinner::SetRotationEnabled(bool enabled) {
  rotationEnabled_ = enabled;
  GetElement()->MarkDirty();
}

int CBusySpinner::FrameCount() const { return tenFrames_ ? PICTURE_SPINNER_TEN_FRAMES : PICTURE_SPINNER_SIX_FRAMES; }

uint16_t CBusySpinner::GetShownImageId() const {
  if (rotatingImageId_ != 0) return rotatingImageId_;
  if (fixedImageId_ != 0) return fixedImageId_;
  // The frames run from the highest id down.
  return static_cast<uint16_t>((tenFrames_ ? PICTURE_SPINNER_TEN : PICTURE_SPINNER_SIX) + FrameCount() - 1 - frame_);
}

void CBusySpinner::OnAnimationEnd(uint32_t /*id*/) {
  ++ticks_;
  // Beneath a dialog the fans stand still, so that nothing moves but what the user is asked about.
  if (!IsCoveredByAPage(*GetElement())) {
    angle_ = (angle_ + DEGREES_PER_STEP) % FULL_TURN;
    frame_ = (frame_ + 1) % FrameCount();
    GetElement()->MarkDirty();
  }

  // A copy, as the handler may replace itself.
  const auto keepAlive = KeepAlive();
  if (const TickHandler handler = tickHandler_) handler(ticks_);
}

void CBusySpinner::Paint(CSurface& surface) {
  CWidget::Paint(surface);
  const EFI_GUID& imageSet = AppearanceOf(LOOK_NORMAL).image.set;
  const kit::Bitmap* image = GetImageLoader().LoadResourceImage(imageSet, GetShownImageId());
  if (!image) return;

  kit::Canvas& canvas = surface.GetCanvas();
  const kit::CanvasScope scope(canvas);
  const kit::Rect area = kit::ToRect({0, 0, surface.Width(), surface.Height()});
  if (rotatingImageId_ != 0 && rotationEnabled_) {
    canvas.Rotate(static_cast<float>(angle_), {area.Width() / 2, area.Height() / 2});
  }
  canvas.DrawBitmapRect(*image, area);
}
