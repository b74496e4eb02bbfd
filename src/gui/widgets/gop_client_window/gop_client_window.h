// The window around a drawing client's picture. It is dragged by its frame and stays on the screen.
#pragma once

#include <functional>

#include "gui/core/widget.h"

class CGopClientWindow final : public CWidget {
 public:
  // `onMoved` is told where on the screen a drag has left the picture.
  CGopClientWindow(CElement& parent, std::function<void(int x, int y)> onMoved);

  // Places the window so that the picture covers `area` of the screen.
  void UpdateClientWindowLayout(const kit::IntRect& area);
  // Shows a copy.
  void SetPicture(const kit::Bitmap& picture);
  // The pointer is held down on the window.
  bool IsPressed() const { return pressed_; }

  CElement* GetContentElement() override { return picture_; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr int DEFAULT_TITLE_HEIGHT = 15;

  void FitPicture();

  std::function<void(int, int)> onMoved_;
  CElement* picture_;
  kit::Bitmap pixels_;
  int titleHeight_ = DEFAULT_TITLE_HEIGHT;
  bool pressed_ = false;
};
