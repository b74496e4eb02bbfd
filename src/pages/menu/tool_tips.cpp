#include "pages/menu/tool_tips.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "gui/containers/root_control/root_control.h"
#include "gui/text/tooltip.h"
#include "pages/theme.h"

namespace {

constexpr int CURSOR_CLEARANCE = 32;
constexpr int ELEMENT_CLEARANCE = 3;

}  // namespace

void ShowToolTipAt(std::u16string_view text, int x, int y) {
  CRootControl& root = GetRootControl();
  CToolTip* tip = root.GetToolTip();
  CElement* box = tip->GetElement();
  box->SetBackgroundColor(theme::NORMAL_TEXT);
  tip->GetLabel()->SetFontSize(ScaleY(theme::FONT_SMALL));
  tip->SetToolTipText(text);

  x = std::min(x, root.GetScreenWidth() - box->GetWidth() - theme::GRID);
  if (y + box->GetHeight() > root.GetScreenHeight()) y -= CURSOR_CLEARANCE + theme::GRID + box->GetHeight();
  box->SetPosition(std::max(x, 0), std::max(y, 0));
  box->SetVisible(true);
}

void AttachToolTip(MenuNode& button, uint16_t textId) {
  button.SetAttribute({ATTR_REPORT_HOVER, true});
  button.item->onHover = [textId](bool entered) {
    if (!entered) return HideToolTip();
    const CApplication& application = GetApplication();
    ShowToolTipAt(GetHiiString(textId), application.GetPointerX(), application.GetPointerY() + CURSOR_CLEARANCE);
  };
}

void ShowToolTip(std::u16string_view text, const CElement& below) {
  const kit::IntRect area = below.GetScreenRect();
  ShowToolTipAt(text, area.left, area.bottom + ELEMENT_CLEARANCE);
}

void HideToolTip() {
  CToolTip* tip = GetRootControl().GetToolTip();
  if (tip && tip->GetElement()->IsVisible()) tip->GetElement()->SetVisible(false);
}
