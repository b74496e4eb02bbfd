// What the drawing client takes for the screen: the pixels of its own area, and nothing around it.
//
// A client may draw from a timer, in the middle of anything that setup is doing. So drawing only changes these pixels,
// and the message loop takes them over.
#pragma once

#include "kit/bitmap.h"
#include "platform/uefi/gop_client.h"

// Where the client says that it is on the screen. Empty when it gives no size that a bitmap can have.
kit::IntRect GetClientArea(GopClientProtocol& client);

class ClientCanvas {
 public:
  enum class Change { None, Drawn, Hidden };

  // Starts again from the client's own copy.
  void ReadPicture(GopClientProtocol& client);
  // The buffer's rows are `width` pixels long. EFI_INVALID_PARAMETER for a rectangle that leaves the client's area.
  EFI_STATUS ClientBltToWindow(const kit::IntRect& area, const void* buffer, UINTN x, UINTN y, UINTN width,
                               UINTN height);
  EFI_STATUS ClientBltFromWindow(const kit::IntRect& area, void* buffer, UINTN x, UINTN y, UINTN width, UINTN height);
  void Hide() { change_ = Change::Hidden; }

  bool HasChanged() const { return change_ != Change::None; }
  Change TakeChange();
  const kit::Bitmap& Picture() const { return picture_; }

 private:
  bool FitTo(const kit::IntRect& area);
  template <typename CopyRow>
  EFI_STATUS ForEachRow(const kit::IntRect& area, UINTN x, UINTN y, UINTN width, UINTN height, CopyRow copyRow);

  kit::Bitmap picture_;
  Change change_ = Change::None;
};
