// The part of the text screen in which the platform's messages are printed. They collect in the draw buffer, and
// reach the console once the text screen is shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The default of HOOK_INIT_POST_STATE. Also takes the operating system's request for setup.
EFI_STATUS InitPostMessageArea();

// The text is followed by a new line.
EFI_STATUS EFIAPI ShowPostMessage(const char16_t* text);
// The cursor stays behind the text.
EFI_STATUS EFIAPI ShowPostMessageWithAttribute(const char16_t* text, uint32_t mode);
EFI_STATUS EFIAPI SetPostCursor(uint64_t column, uint64_t row);
EFI_STATUS EFIAPI GetPostCursor(uint64_t* column, uint64_t* row);
EFI_STATUS EFIAPI SetPostMessageAttribute(uint8_t attribute);
EFI_STATUS EFIAPI GetPostMessageAttribute(uint8_t* attribute);

// Moves the area down to make room for the text screen's logo (the first time only), and shows it.
void ScrollPostArea(size_t newTop);
void ScrollPostMessages();
// Keeps the messages in their rows when the layout is about to become narrower.
void RepackPostRows(size_t newColumns);
