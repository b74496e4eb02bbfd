// Draws with every part of the graphics kit under real firmware, where FreeType and libpng run on our own C library.
#include "engine/support/print.h"
#include "gui/images/image_loader.h"
#include "gui/text/font_table.h"
#include "gui/text/text_layout.h"
#include "kit/decode/image_decoder.h"
#include "pictures/cursor.h"
#include "pictures/logo.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/graphics_output.h"

namespace {

constexpr kit::Color GROUND = 0xFF30343C, PANEL = 0xFF1C1F26, ACCENT = 0xFFF2B700;

// Three passes over the same rectangle: the outer blur, the outline, then the fill. The opaque
// fill comes last, so it covers what the other two left inside the edge.
void DrawPanel(kit::Canvas& canvas, const kit::Rect& rect) {
  canvas.DrawRoundRect(rect, 10, {.antiAlias = true, .blur = {8, kit::BlurStyle::Outer}});
  canvas.DrawRoundRect(rect, 10, {.color = 0xFF808890, .style = kit::PaintStyle::Stroke, .antiAlias = true});
  canvas.DrawRoundRect(rect, 10, {.color = PANEL, .antiAlias = true});
}

void DrawTexts(kit::Canvas& canvas) {
  TextLayout layout = {.box = {40, 40, 480, 560}, .spacingExtra = 4};
  for (const float size : {12, 14, 16, 18, 24}) {
    // The doubled backslashes put the characters \x1b into the text, not an escape byte, so the
    // layout receives the color marks as plain characters.
    SetLayoutText(
        layout,
        u"Select the CPU core ratio. \\x1b[1;33;mToo high a value may keep the system from booting.\\x1b[;45;m "
        u"Français, Español, Русский, 日本語, 한국어, 简体中文, 繁體中文 ↑↓←→ 45°C 3600 MHz",
        {.color = kit::WHITE, .typeface = FindGuiTypeface(), .textSize = size});
    DrawTextLayout(layout, canvas);
    // The height is measured with the size just drawn, so the samples stack without overlap: a
    // block 60 high moves the top from 40 to 116.
    layout.box.top += MeasureLayoutHeight(layout) + 16;
  }
}

void DrawPictures(kit::Canvas& canvas) {
  const kit::Bitmap prompt = DecodeFvImage(PICTURE_LARGE_SCREEN_PROMPT), logo = DecodeFvImage(PICTURE_POST_LOGO);
  // The width is fixed at 440 and the height follows the picture's proportions, so an 880 by 176
  // prompt becomes 440 by 88. The float factor keeps the division from truncating.
  canvas.DrawBitmapRect(prompt, kit::Rect::FromSize(540, 40, 440, 440.0f * prompt.Height() / prompt.Width()));
  for (const int id : {PICTURE_CURSOR_ARROW, PICTURE_CURSOR_HAND}) {
    const kit::Bitmap cursor = DecodeResourceImage(GuiImagePackGuid, id);
    const float x = id == PICTURE_CURSOR_ARROW ? 540 : 680;
    canvas.DrawBitmap(cursor, {x, 130});
    // The same cursor again, stretched to 96 by 96 and 32 to the right of the natural one: the
    // arrow lands at 540 and 572, the hand at 680 and 712.
    canvas.DrawBitmapRect(cursor, kit::Rect::FromSize(x + 32, 130, 96, 96));
  }
  const kit::CanvasScope scope(canvas);
  canvas.Rotate(-12, {700, 320});
  canvas.DrawBitmap(logo, {560, 250}, {.color = 0xC0000000});
  canvas.DrawText(u"Turned 900", {830, 230}, {.color = kit::WHITE, .textSize = 18});
}

void DrawChart(kit::Canvas& canvas) {
  // The first five points are the curve. The sixth drops to the baseline at y 550, where the
  // polygon closes back to its first point.
  const kit::Point curve[] = {{540, 550}, {600, 520}, {700, 510}, {820, 460}, {960, 450}, {960, 550}};
  {
    // The inner block ends the clip before the polyline is drawn. Otherwise the half of the stroke
    // outside the polygon would be lost.
    const kit::CanvasScope scope(canvas);
    canvas.ClipPolygon(curve);
    // The gradient is centered on the curve's right end and fades to zero alpha at radius 420,
    // which reaches x 540, where the curve starts.
    canvas.DrawPaint({.gradient = kit::RadialGradient{{960, 450}, 420, ACCENT, kit::WithAlpha(ACCENT, 0)}});
  }
  canvas.DrawPolyline(std::span(curve).first(5), {.color = ACCENT, .strokeWidth = 2});
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // libpng leaves by a long jump.
  constexpr uint8_t CUT_PNG[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0};
  // The input is the whole eight-byte PNG signature and one more byte, so it looks like a PNG but
  // ends inside its first chunk. An empty bitmap counts as refused.
  DebugPrint("kit scene: a cut PNG is %a\n", kit::DecodeImage(CUT_PNG).IsEmpty() ? "refused" : "accepted");

  kit::Bitmap screen(1024, 600);
  kit::Canvas canvas(screen);
  LoadGuiResources();
  screen.Clear(GROUND);
  DrawPanel(canvas, {24, 24, 496, 576});
  DrawPanel(canvas, {520, 24, 1000, 576});
  DrawTexts(canvas);
  DrawPictures(canvas);
  DrawChart(canvas);

  auto* output = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  // Once the current mode is 1024 wide, the remaining passes change nothing. The mode's height is
  // not compared.
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    if (output->Mode->Info->HorizontalResolution != 1024) output->SetMode(output, mode);
  }
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(screen.Row(0));
  // The last argument, a row stride of zero, means that the rows lie back to back at the width of
  // the copied area, so the bitmap's rows must have no padding.
  output->Blt(output, pixels, EfiBltBufferToVideo, 0, 0, 0, 0, screen.Width(), screen.Height(), 0);
  DebugPrint("kit scene: drawn\n");
  for (;;) BootServices()->Stall(1000000);
}
