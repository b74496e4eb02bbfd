// Builds and owns the screen's tree: the screen element and, in it, the page layer, the tooltip and the cursor.
#pragma once

#include "gui/core/control.h"

class CCursorControl;
class CToolTip;

class CRootControl final : public CControl {
 public:
  CRootControl() = default;

  // Builds the tree anew and hands it to the paint manager and the input manager, with the cursor in the middle. The
  // screen buffer, the layout scale and the image set are the caller's to prepare first. False, with nothing built,
  // when the pool has no room for the screen bitmap.
  bool BuildScreen(int width, int height);
  // Destroys the tree with every page in it, and frees the screen bitmap. Call it before freeing fonts and pictures.
  void DestroyScreen();

  // The parent of top-level windows.
  CElement* GetScreenElement() const { return screen_.get(); }
  // The parent of the pages, and the root of hit tests.
  CElement* GetPageLayer() const { return GetElement(); }
  CToolTip* GetToolTip() const { return tooltip_; }
  CCursorControl* GetCursor() const { return cursor_; }
  int GetScreenWidth() const { return screen_ ? screen_->GetWidth() : 0; }
  int GetScreenHeight() const { return screen_ ? screen_->GetHeight() : 0; }

 private:
  Ref<CElement> screen_;
  CToolTip* tooltip_ = nullptr;
  CCursorControl* cursor_ = nullptr;
};

CRootControl& GetRootControl();
