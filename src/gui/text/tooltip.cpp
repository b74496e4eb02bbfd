#include "gui/text/tooltip.h"

#include <algorithm>

#include "gui/core/screen_scale.h"

namespace {

constexpr int FONT_SIZE = 12;
constexpr int WRAP_WIDTH = 300;
constexpr int MARGIN = 3;
constexpr int INITIAL_SIZE = 100;

}  // namespace

CToolTip::CToolTip(CElement& parent) : CControl(parent), label_(GetElement()->Add<CLabel>()) {
  label_->SetFontSize(ScaleY(FONT_SIZE));
  CElement* text = label_->GetElement();
  text->SetForegroundColor(kit::BLACK);
  text->SetAutoSizeHeight(true);
  text->SetPosition(MARGIN, MARGIN);

  CElement* box = GetElement();
  box->SetSize(INITIAL_SIZE, INITIAL_SIZE);
  box->SetBackgroundColor(kit::WHITE);
  box->SetVisible(false);
}

void CToolTip::SetToolTipText(std::u16string_view text) {
  // The width comes from the text, and the height from the text wrapped at that width.
  label_->SetText(text);
  GetElement()->SetWidth(std::min(label_->MeasureWidth(), WRAP_WIDTH) + 2 * MARGIN);
  label_->SetText(text);
  GetElement()->SetHeight(label_->GetElement()->GetHeight() + 2 * MARGIN);
}

void CToolTip::OnXChanged() { label_->GetElement()->SetX(MARGIN); }

void CToolTip::OnYChanged() { label_->GetElement()->SetY(MARGIN); }

void CToolTip::OnWidthChanged() { label_->GetElement()->SetWidth(GetElement()->GetWidth() - 2 * MARGIN); }
