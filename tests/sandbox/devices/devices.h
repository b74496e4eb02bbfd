// How the machine reaches its devices.
#pragma once

#include <span>

#include "platform/uefi/system_table.h"
#include "sandbox/drive.h"
#include "sandbox/keys.h"
#include "sandbox/screen.h"

namespace sandbox {

// The first mode is set at once. An empty list makes a machine without a display.
void InitDisplay(std::span<const Resolution> modes);
void ConnectDisplay(EFI_HANDLE consoleOut);
void FillDisplay(uint32_t color);

void InitTextConsole();
void ConnectTextConsole(EFI_SYSTEM_TABLE& table);

void InitKeyboard();
void ConnectKeyboard(EFI_SYSTEM_TABLE& table);
void QueueKeystroke(Key key, uint64_t afterMs);
size_t QueuedKeystrokes();

struct TabletState {
  int x = 0, y = 0;  // In pixels.
  uint8_t buttons = 0;
};
void InitTablet();
void ConnectTablet();
TabletState& Tablet();
void SendTabletReport(int wheel);

// The reference holds until RemoveDrives. Drives are numbered in the order they are attached.
Drive& AttachDrive(Bus bus, std::u16string_view label);
// Closes the open files of each drive; one that was unplugged stays away.
void ReconnectDrives();
void RemoveDrives();

}  // namespace sandbox
