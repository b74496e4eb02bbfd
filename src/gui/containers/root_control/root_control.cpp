#include "gui/containers/root_control/root_control.h"

#include "gui/core/cursor_control.h"
#include "gui/core/input_manager.h"
#include "gui/core/paint_manager.h"
#include "gui/text/tooltip.h"

CRootControl& GetRootControl() {
  static auto* const root = new Ref(MakeRef<CRootControl>());
  return **root;
}

bool CRootControl::BuildScreen(int width, int height) {
  DestroyScreen();

  screen_ = MakeRef<CElement>();
  screen_->SetSize(width, height);
  CElement* pageLayer = screen_->AddElement();
  pageLayer->SetSize(width, height);
  pageLayer->SetListener(this);
  tooltip_ = screen_->Add<CToolTip>();
  cursor_ = screen_->Add<CCursorControl>();
  cursor_->GetElement()->SetPosition(width / 2, height / 2);
  GetInputManager().PushRoot(pageLayer);

  if (GetPaintManager().AttachScreen(screen_, cursor_->GetElement(), tooltip_->GetElement())) return true;
  DestroyScreen();
  return false;
}

void CRootControl::DestroyScreen() {
  if (!screen_) return;
  GetPaintManager().DetachScreen();
  GetInputManager().PopRoot();
  tooltip_ = nullptr;
  cursor_ = nullptr;
  screen_ = nullptr;
  GetInputManager().GetFocusNavigator().ClearItems();
}
