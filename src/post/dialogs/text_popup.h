// A framed window in the middle of the text screen.
#pragma once

#include <string>
#include <string_view>

#include "post/dialogs/text_control.h"

class TextPopup : public TextControl {
 public:
  // Shadowed: the title is set into the frame. Banded: it has a band above the window, and the help an area below.
  enum class Style { Shadowed, Banded };

  // Starts in the colour scheme's popup colours.
  TextPopup();

  // Centres the window, draws it and marks all that it covers dirty.
  EFI_STATUS Draw() override;
  EFI_STATUS SetFocus(bool) override { return EFI_SUCCESS; }
  size_t GetHeight(size_t) override { return height_; }

  void SetStyle(Style style) { style_ = style; }
  void SetTitle(std::u16string_view title) { title_ = title; }
  void SetHelp(std::u16string_view help) { help_ = help; }

  void Centre();

 protected:
  // The frame and a space, on both sides.
  static constexpr size_t SIDE_MARGINS = 4;
  // The rows of the frame.
  static constexpr size_t FRAME_ROWS = 2;

  // Centred between two spaces, and shortened to stay inside the frame.
  void DrawCaption(size_t row, std::u16string_view text) const;
  // The columns of a title that is wrapped from the top row down, as that of a string or password question is.
  size_t WrappedTitleWidth() const { return width_ - SIDE_MARGINS + 1; }

  std::u16string title_;
  std::u16string help_;

 private:
  size_t BandRows() const;
  void DrawShadowed();
  void DrawBanded();
  void DrawQuestionTitle() const;

  Style style_ = Style::Shadowed;
};
