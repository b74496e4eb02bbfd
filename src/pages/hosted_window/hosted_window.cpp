#include "pages/hosted_window/hosted_window.h"

#include "gui/containers/root_control/root_control.h"
#include "gui/core/application.h"
#include "gui/core/page_host.h"
#include "gui/widgets/gop_client_window/gop_client_window.h"
#include "pages/hosted_window/client_canvas.h"
#include "pages/run_state.h"
#include "platform/firmware.h"
#include "post/post_session.h"

namespace {

struct Host {
  GopClientProtocol* client = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* realGraphics = nullptr;
  PointerCursorProtocol* realPointer = nullptr;
  // What the client gets in place of those two.
  EFI_GRAPHICS_OUTPUT_PROTOCOL graphics = {};
  PointerCursorProtocol pointer = {};

  ClientCanvas canvas = {};
  CGopClientWindow* window = nullptr;  // set together with the client
  bool toggledUp = false;
  bool shownForEditBox = false;
  bool putAwayForDialog = false;
};

// Not a RunState: the client's calls must not bring it to life.
Host host;

// Strictly inside, and not while the window is being dragged.
bool IsOverClient(int x, int y) {
  const kit::IntRect area = GetClientArea(*host.client);
  return x > area.left && x < area.right && y > area.top && y < area.bottom && !host.window->IsDraggable();
}

// ---- The client's interfaces ----

EFI_STATUS EFIAPI ClientQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, UINTN* size,
                                  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  return host.realGraphics->QueryMode(host.realGraphics, mode, size, info);
}

EFI_STATUS EFIAPI ClientSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  return host.realGraphics->SetMode(host.realGraphics, mode);
}

EFI_STATUS EFIAPI ClientBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY,
                            UINTN destinationX, UINTN destinationY, UINTN width, UINTN height, UINTN /*delta*/) {
  if (!host.window) return EFI_NOT_FOUND;
  const kit::IntRect area = GetClientArea(*host.client);
  if (operation == EfiBltVideoToBltBuffer) {
    return host.canvas.ClientBltFromWindow(area, buffer, sourceX, sourceY, width, height);
  }
  if (operation != EfiBltBufferToVideo) return EFI_SUCCESS;
  if (buffer) return host.canvas.ClientBltToWindow(area, buffer, destinationX, destinationY, width, height);
  host.canvas.Hide();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClientGetPointerState(PointerCursorProtocol*, int32_t* x, int32_t* y, int32_t* buttons) {
  if (!host.window) return EFI_SUCCESS;
  if (!host.client->active) return EFI_UNSUPPORTED;
  if (!IsError(host.realPointer->GetPosition(host.realPointer, x, y, buttons)) && IsOverClient(*x, *y)) {
    return EFI_SUCCESS;
  }
  *x = *y = *buttons = 0;
  return EFI_NOT_READY;
}

EFI_STATUS EFIAPI ClientQueryPointer(PointerCursorProtocol* self, PointerButtonState* state) {
  if (!host.window) return EFI_SUCCESS;
  int32_t x = 0, y = 0, buttons = 0;
  const EFI_STATUS status = ClientGetPointerState(self, &x, &y, &buttons);
  if (status == EFI_SUCCESS) host.realPointer->GetButtonState(host.realPointer, state);
  if (status == EFI_NOT_READY) *state = PointerButtonState::NONE;
  return status;
}

// ---- The window ----

void HideWindow() {
  CElement* frame = host.window->GetElement();
  if (frame->IsVisible()) frame->SetVisible(false);
  frame->SendToBack();
}

void TakeOverDrawing() {
  if (!host.canvas.HasChanged()) return;
  const EFI_TPL previous = BootServices()->RaiseTPL(TPL_NOTIFY);
  const ClientCanvas::Change change = host.canvas.TakeChange();
  if (change == ClientCanvas::Change::Drawn) host.window->SetPicture(host.canvas.Picture());
  BootServices()->RestoreTPL(previous);

  if (change == ClientCanvas::Change::Hidden || !host.client->active) return HideWindow();
  if (!host.window->IsPressed()) host.window->UpdateClientWindowLayout(GetClientArea(*host.client));
  CElement* frame = host.window->GetElement();
  if (!frame->IsVisible()) frame->SetVisible(true);
  if (frame->GetNextSibling()) frame->BringToFront();
}

void ShowGopClientWindow() {
  host.client->ClientActivate(host.client);
  const EFI_TPL previous = BootServices()->RaiseTPL(TPL_CALLBACK);
  host.canvas.ReadPicture(*host.client);
  BootServices()->RestoreTPL(previous);
  TakeOverDrawing();
}

void StopDrawing() {
  host.client->ClientStop(host.client);
  HideWindow();
}

bool RouteClientPointer(int32_t x, int32_t y) {
  const bool routed = host.client->active && IsOverClient(x, y);
  host.client->ClientSetPointer(host.client, routed ? &host.pointer : nullptr);
  // This is the one call that every pass of every loop makes.
  TakeOverDrawing();
  return routed;
}

void ReleaseClient() {
  CurrentPost().clientPointerRoute = nullptr;
  host.client->ClientStop(host.client);
  host.client->ClientRelease(host.client);
  host.client->ClientRegisterGop(host.client, nullptr, false);
  host.client->ClientSetPointer(host.client, nullptr);
  host.window->GetElement()->RemoveFromParent();
  host = {};
}

class ClientInputPanel final : public CInputPanel {
 public:
  ClientInputPanel() { GetApplication().SetInputPanel(this); }
  ~ClientInputPanel() {
    GetApplication().SetInputPanel(nullptr);
    if (host.window) ReleaseClient();
  }

  void Open(InputPanelMode mode) override {
    if (IsError(StartGopClient())) return;
    if (mode != INPUT_PANEL_OFF) host.client->ClientSetInputMode(host.client, static_cast<GopClientInputMode>(mode));
    // A toggled window that its own Close key or a real keyboard took down is no longer up by the toggle.
    if (!host.client->active) host.toggledUp = false;
    host.shownForEditBox = !host.toggledUp;
    if (!host.client->active) ShowGopClientWindow();
  }
  void Close() override { StopGopClient(); }
  bool IsPointerHeldInside() const override { return host.window && host.window->IsPressed(); }
};

}  // namespace

void OfferInputPanel() { RunState<ClientInputPanel>(); }

EFI_STATUS StartGopClient() {
  if (host.window) return EFI_SUCCESS;
  auto* client = LocateProtocol<GopClientProtocol>();
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pointer = LocateProtocol<PointerCursorProtocol>();
  if (!client || !graphics || !pointer) return EFI_NOT_FOUND;

  host = {client, graphics, pointer, {ClientQueryMode, ClientSetMode, ClientBlt, graphics->Mode}, *pointer};
  host.pointer.GetPosition = ClientGetPointerState;
  host.pointer.GetButtonState = ClientQueryPointer;
  // Among the pages, since the pointer reaches nothing else.
  host.window = GetRootControl().GetPageLayer()->Add<CGopClientWindow>(
      [client](int x, int y) { client->ClientSetPosition(client, 0, y, x); });
  HideWindow();
  CurrentPost().clientPointerRoute = RouteClientPointer;

  client->ClientSetPointer(client, &host.pointer);
  client->ClientRegisterGop(client, &host.graphics, true);
  client->ClientStart(client);
  return EFI_SUCCESS;
}

EFI_STATUS ToggleGopClientWindow() {
  if (const EFI_STATUS status = StartGopClient(); IsError(status)) return status;
  host.shownForEditBox = false;
  host.toggledUp = !host.client->active;
  host.toggledUp ? ShowGopClientWindow() : StopDrawing();
  return EFI_SUCCESS;
}

void StopGopClient() {
  if (!host.window) return;
  if (std::exchange(host.shownForEditBox, false)) StopDrawing();
  host.client->ClientSetInputMode(host.client, GopClientInputMode::OFF);
}

void PlaceClientWindowOver(bool pageHidesWindow) {
  if (!host.window) return;
  if (pageHidesWindow) {
    StopGopClient();
    if (!host.toggledUp || !host.client->active) return;
    ToggleGopClientWindow();
    host.putAwayForDialog = true;
  } else if (std::exchange(host.putAwayForDialog, false)) {
    ToggleGopClientWindow();
  } else if (host.window->GetElement()->IsVisible()) {
    host.window->GetElement()->BringToFront();
  }
}
