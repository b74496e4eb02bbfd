// A scene of the graphical framework without the setup pages: frames, text, pictures, an animation and the cursor. The
// card on the right can be dragged. Esc ends the program.
#include "driver/layer_links.h"
#include "engine/support/print.h"
#include "gui/containers/root_control/root_control.h"
#include "gui/core/cursor_control.h"
#include "gui/core/effect_control.h"
#include "gui/core/paint_manager.h"
#include "gui/core/screen_buffer.h"
#include "gui/core/widget.h"
#include "gui/text/font_table.h"
#include "gui/text/label.h"
#include "gui/text/tooltip.h"
#include "pictures/logo.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/pointer_cursor.h"
#include "platform/uefi/post_flow.h"

namespace {

constexpr kit::Color GROUND = 0xFF3C4048, CARD = 0xFF202124, ACCENT = 0xFFF2B700;

CElement* AddCard(CElement* page, int x, int y, int width, int height) {
  auto* card = page->Add<CFrameControl>();
  card->SetFrameStyle({.fillColor = CARD, .outlineColor = 0xFF9AA0A6, .cornerRadius = 8, .inset = 16});
  card->SetDraggable(true);
  card->GetElement()->SetAcceptsPointer(true);
  card->GetElement()->SetDrawShadow(true);
  card->GetElement()->SetBounds(x, y, width, height);
  return card->GetInnerElement();
}

CLabel* AddText(CElement* parent, int y, std::u16string_view text, Alignment alignment = ALIGN_START) {
  auto* label = parent->Add<CLabel>();
  label->SetHorizontalAlignment(alignment);
  label->GetElement()->SetBounds(0, y, parent->GetWidth(), 0);
  label->GetElement()->SetAutoSizeHeight(true);
  label->SetText(text);
  return label;
}

CElement* AddPicture(CElement* parent, int y, const Picture& picture) {
  CElement* element = parent->AddElement();
  picture.ShowOn(element);
  if (const kit::Bitmap* image = element->GetImage()) element->SetBounds(0, y, image->Width(), image->Height());
  return element;
}

class Scene final : public CControl, private CAnimationClient {
 public:
  explicit Scene(CElement& parent) : CControl(parent) {
    CElement* page = GetElement();
    page->SetSize(parent.GetWidth(), parent.GetHeight());
    page->SetBackgroundColor(GROUND);
    page->SetForegroundColor(kit::WHITE);
    AddTexts(AddCard(page, 16, 16, 480, 320));

    CElement* pictures = AddCard(page, 16, 336, 768, 240);
    AddText(pictures, 0, u"A JPEG, and a PNG that turns:");
    CElement* jpeg = AddPicture(pictures, 40, {.file = PICTURE_LARGE_SCREEN_PROMPT});
    jpeg->SetSize(pictures->GetWidth(), jpeg->GetHeight() * pictures->GetWidth() / std::max(jpeg->GetWidth(), 1));
    turning_ = AddPicture(pictures, 140, {.id = PICTURE_CURSOR_HAND});
    turning_->SetPivotX(turning_->GetWidth() / 2);
    turning_->SetPivotY(turning_->GetHeight() / 2);
    AddText(AddCard(page, 544, 16, 240, 160), 36, u"Drag me", ALIGN_CENTER);

    CToolTip* tooltip = GetRootControl().GetToolTip();
    tooltip->SetToolTipText(u"A tooltip");
    tooltip->GetElement()->SetPosition(520, 8);
    tooltip->GetElement()->SetVisible(true);

    animation_.SetRepeat(CAnimation::Repeat::AUTO_REVERSE);
    animation_.Start();
  }

  bool OnKey(ActionCode action) override {
    if (action == ACTION_ESCAPE) GetApplication().Quit();
    return true;
  }

 private:
  static void AddTexts(CElement* card) {
    CLabel* title = AddText(card, 0, u"Labels");
    title->SetShadowColor(ACCENT);
    title->GetElement()->SetDrawShadow(true);
    CElement* rule = card->Add<CEffectControl>(EffectStyle::FADE_FROM_LEFT)->GetElement();
    rule->SetForegroundColor(ACCENT);
    rule->SetBounds(0, 32, card->GetWidth(), 2);
    AddText(card, 44,
            u"This text is wrapped at words, and changes to \x1b[;33;myellow\x1b[;45;m and "
            u"\x1b[;36;mcyan for more than the rest of a line\x1b[;45;m on its way.");
    AddText(card, 130, u"Centred lines\nof two lengths, each on its own", ALIGN_CENTER);
    AddText(card, 190, u"Größe, Частота", ALIGN_END);
    CLabel* edited = AddText(card, 226, u"With a caret");
    edited->SetCaretVisible(true);
    edited->SetCaretIndex(4);
  }

  void OnAnimationStep(uint32_t, double value) override {
    turning_->SetX(Interpolate(16, 660, value));
    turning_->SetRotation(Interpolate(0, 720, value));
  }

  CElement* turning_;
  CAnimation animation_{this, 0, 2000, EaseOutQuad};
};

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  ConnectLayers();  // as the driver's entry does, before any hook runs
  // The power-on screen polls the keyboard for hot keys; a driver that takes the keys stops it, or Esc may go there.
  if (auto* postKeys = LocateProtocol<PostKeyStatusProtocol>()) postKeys->StopPostKeyTimer();
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  const int width = graphics->Mode->Info->HorizontalResolution;
  const int height = graphics->Mode->Info->VerticalResolution;
  GetScreenBuffer().Reset(graphics, width, height);
  auto* pointer = LocateProtocol<PointerCursorProtocol>();
  pointer->SetBounds(pointer, 0, 0, width, height);
  GetApplication().SetPointerAdapter(std::make_unique<PointerAdapter>(pointer));
  LocateProtocol<ImageResourceProtocol>()->OpenImageSet(&GuiImagePackGuid);
  LoadGuiResources();

  CRootControl& root = GetRootControl();
  if (!root.BuildScreen(width, height)) return EFI_OUT_OF_RESOURCES;
  GetPaintManager().SetKeyFallbackElement(root.GetPageLayer()->Add<Scene>()->GetElement());
  GetApplication().RunPass();
  DebugPrint("scene: ready\n");
  GetApplication().RunMessageLoop();
  root.DestroyScreen();
  ReleaseGuiResources();
  return EFI_SUCCESS;
}
