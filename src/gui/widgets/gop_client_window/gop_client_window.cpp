#include "gui/widgets/gop_client_window/gop_client_window.h"

#include <algorithm>

#include "gui/containers/root_control/root_control.h"

namespace {

constexpr kit::Color FRAME_COLOR = 0xFFF08040;
constexpr kit::Color PICTURE_GROUND = 0xFFEFEFEF;
constexpr int BORDER = 2;
constexpr int TITLES_PER_PICTURE_HEIGHT = 5;

// A window that is larger than the screen keeps its first edge on it.
int KeepOnScreen(int position, int size, int screenSize) { return std::max(std::min(position, screenSize - size), 0); }

}  // namespace

CGopClientWindow::CGopClientWindow(CElement& parent, std::function<void(int, int)> onMoved)
    : CWidget(parent), onMoved_(std::move(onMoved)), picture_(GetInnerElement()->AddElement()) {
  GetElement()->SetBackgroundColor(FRAME_COLOR);
  picture_->SetBackgroundColor(PICTURE_GROUND);
}

void CGopClientWindow::UpdateClientWindowLayout(const kit::IntRect& area) {
  if (area.Height() != 0) titleHeight_ = area.Height() / TITLES_PER_PICTURE_HEIGHT;
  const int side = GetContentOffsetX() + BORDER;
  const kit::IntRect frame = {area.left - side, area.top - GetContentOffsetY() - titleHeight_, area.right + side,
                              area.bottom + GetContentOffsetY() + BORDER};
  if (frame == GetElement()->GetScreenRect()) return;
  GetElement()->SetBounds(frame.left, frame.top, frame.Width(), frame.Height());
}

void CGopClientWindow::SetPicture(const kit::Bitmap& picture) {
  if (pixels_.Bounds() != picture.Bounds()) pixels_ = kit::Bitmap(picture.Width(), picture.Height());
  if (!pixels_.IsEmpty()) {
    // The fourth byte of a frame buffer's pixel is not an alpha.
    std::ranges::transform(picture.Pixels(), pixels_.Pixels().begin(), [](kit::Pixel p) { return p | kit::BLACK; });
  }
  pixels_.SetOpaque(true);
  picture_->SetDrawImage(!pixels_.IsEmpty());
  picture_->SetImage(&pixels_);
}

void CGopClientWindow::OnPointerDown(const PointerEvent& event) {
  pressed_ = true;
  SetDraggable(!picture_->ContainsPoint(GetApplication().GetPointerX(), GetApplication().GetPointerY()));
  if (IsDraggable()) CFrameControl::OnPointerDown(event);
}

void CGopClientWindow::OnPointerUp(const PointerEvent& /*event*/) {
  GetDragTracker().EndDrag();
  SetDraggable(false);
  pressed_ = false;
  CElement* frame = GetElement();
  const CRootControl& root = GetRootControl();
  frame->SetPosition(KeepOnScreen(frame->GetAbsoluteX(), frame->GetWidth(), root.GetScreenWidth()),
                     KeepOnScreen(frame->GetAbsoluteY(), frame->GetHeight(), root.GetScreenHeight()));
  onMoved_(picture_->GetAbsoluteX(), picture_->GetAbsoluteY());
}

void CGopClientWindow::OnWidthChanged() {
  CWidget::OnWidthChanged();
  FitPicture();
}

void CGopClientWindow::OnHeightChanged() {
  CWidget::OnHeightChanged();
  FitPicture();
}

void CGopClientWindow::FitPicture() {
  const CElement* inner = GetInnerElement();
  picture_->SetBounds(BORDER, titleHeight_, inner->GetWidth() - 2 * BORDER, inner->GetHeight() - BORDER - titleHeight_);
}
