// Another driver's texts in a message box: a type, a number, then title, message and help parted by '|'.
#include <algorithm>
#include <cstdlib>

#include "engine/hii/hii_protocols.h"
#include "engine/support/strings.h"
#include "post/dialogs/text_message_box.h"
#include "post/post_session.h"
#include "post/text/color_escape.h"
#include "sandbox/machine.h"

namespace {

std::u16string_view TakePiece(std::u16string_view& text) {
  const std::u16string_view piece = text.substr(0, text.find(u'|'));
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return piece;
}

void ShowInBox(uint8_t type, uint8_t number, std::u16string_view texts) {
  const std::u16string_view title = TakePiece(texts), message = TakePiece(texts);
  TextMessageBox box(number);
  box.SetHelp(texts);
  box.Initialize(title, message);
  box.SetType(type, std::vector(number % 5, std::u16string(title)));
  box.SetProgress(number);
  box.Draw();
  if (box.Column() + box.Width() > CurrentPost().text.columns || box.Row() + box.Height() >= CurrentPost().text.rows)
    std::abort();
}

// One machine, with its text console, serves every input: making it takes far longer than an input.
sandbox::Machine& PrepareMachine() {
  static sandbox::Machine machine({.modes = {}});
  return machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  PrepareMachine().Text().ForgetTranscript();
  if (IsError(LocateHiiProtocols()) || IsError(AllocTextScreenBuffers())) std::abort();
  SetTextMode();

  const std::u16string text = Ucs2FromBytes({data + 2, size - 2});
  ShowInBox(data[0], data[1], text);
  StripColorEscapes(text);
  DrawWrappedText(data[0], data[1] % MAX_TEXT_ROWS, data[1] % 8, SIZE_MAX, text, data[0]);
  MarkAllRowsDirty();
  FlushTextScreen();
  FreeTextScreenBuffers();
  return 0;
}
