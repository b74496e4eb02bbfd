// The boot services table.
#pragma once

#include "platform/uefi/base.h"

// Declares the table of functions through which an image asks firmware for memory, events, timers,
// protocols and other images, with the constants and records those calls take. Callers reach each
// function by its offset, so members must keep their order and unused ones must stay. The table
// may be used only until ExitBootServices succeeds.
struct EFI_DEVICE_PATH_PROTOCOL;

// Code at a higher level interrupts code at a lower one, and an event's notification waits until
// the current level drops below its own.
constexpr EFI_TPL TPL_APPLICATION = 4;
constexpr EFI_TPL TPL_CALLBACK = 8;
constexpr EFI_TPL TPL_NOTIFY = 16;
constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

// Combines with a notify flag: a timer that calls a function has type EVT_TIMER |
// EVT_NOTIFY_SIGNAL, 0x80000200.
constexpr uint32_t EVT_TIMER = 0x80000000;
constexpr uint32_t EVT_NOTIFY_WAIT = 0x100;
constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x200;
// A complete type that already contains the EVT_NOTIFY_SIGNAL bit.
constexpr uint32_t EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x201;

// Passed as the group to CreateEventEx; CreateEvent has no parameter for it.
constexpr EFI_GUID EFI_EVENT_GROUP_READY_TO_BOOT = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");

// Timer periods count in units of 100 ns.
constexpr uint64_t TIMER_UNITS_PER_MS = 10'000;
constexpr uint64_t TIMER_UNITS_PER_SECOND = 1000 * TIMER_UNITS_PER_MS;
// Page counts round up: 10,000 bytes take 3 pages.
constexpr UINTN EFI_PAGE_SIZE = 4096;

constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
// Records the opener as the driver managing the controller, so that DisconnectController can stop
// it; the two GET and HANDLE forms above claim nothing.
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
  EfiPalCode,
  EfiPersistentMemory,
};

struct EFI_MEMORY_DESCRIPTOR {
  // Four bytes of padding follow, as PhysicalStart needs 8-byte alignment.
  uint32_t Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

using EFI_EVENT_NOTIFY = void(EFIAPI*)(EFI_EVENT event, void* context);

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  // Returns the previous level, which the caller must hand to RestoreTPL; nested raises are undone
  // in reverse order.
  EFI_TPL(EFIAPI* RaiseTPL)(EFI_TPL tpl);
  void(EFIAPI* RestoreTPL)(EFI_TPL tpl);
  // Memory is also an input for AllocateMaxAddress, as the upper limit, and for AllocateAddress,
  // as the exact place.
  EFI_STATUS(EFIAPI* AllocatePages)
  (EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages, EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS(EFIAPI* FreePages)(EFI_PHYSICAL_ADDRESS memory, UINTN pages);
  // When the buffer is too small, the call fails with EFI_BUFFER_TOO_SMALL and stores the needed
  // size. Walk the map in steps of descriptorSize, which may exceed sizeof(EFI_MEMORY_DESCRIPTOR).
  EFI_STATUS(EFIAPI* GetMemoryMap)
  (UINTN* size, EFI_MEMORY_DESCRIPTOR* map, UINTN* key, UINTN* descriptorSize, uint32_t* version);
  EFI_STATUS(EFIAPI* AllocatePool)(EFI_MEMORY_TYPE type, UINTN size, void** buffer);
  EFI_STATUS(EFIAPI* FreePool)(void* buffer);
  EFI_STATUS(EFIAPI* CreateEvent)(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event);
  // The time is in units of 100 ns, so half a second is 500 * TIMER_UNITS_PER_MS = 5,000,000.
  EFI_STATUS(EFIAPI* SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime);
  // Allowed only at TPL_APPLICATION; at a higher level it returns EFI_UNSUPPORTED, and CheckEvent
  // can poll instead.
  EFI_STATUS(EFIAPI* WaitForEvent)(UINTN count, EFI_EVENT* events, UINTN* index);
  EFI_STATUS(EFIAPI* SignalEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CloseEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CheckEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* InstallProtocolInterface)
  (EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type, void* interface);
  EFI_STATUS(EFIAPI* ReinstallProtocolInterface)
  (EFI_HANDLE handle, const EFI_GUID* protocol, void* oldInterface, void* newInterface);
  EFI_STATUS(EFIAPI* UninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS(EFIAPI* HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  // Holds a slot; without it, each later function would be called through its neighbour's pointer.
  void* Reserved;
  EFI_STATUS(EFIAPI* RegisterProtocolNotify)(const EFI_GUID* protocol, EFI_EVENT event, void** registration);
  // Size counts bytes, not handles, and the caller supplies the buffer. LocateHandleBuffer counts
  // handles and allocates the array, which the caller releases with FreePool.
  EFI_STATUS(EFIAPI* LocateHandle)
  (EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, UINTN* size, EFI_HANDLE* buffer);
  // On success path is moved on to the part that the found device does not cover.
  EFI_STATUS(EFIAPI* LocateDevicePath)
  (const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
  EFI_STATUS(EFIAPI* InstallConfigurationTable)(const EFI_GUID* guid, void* table);
  EFI_STATUS(EFIAPI* LoadImage)
  (BOOLEAN bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source, UINTN sourceSize,
   EFI_HANDLE* image);
  EFI_STATUS(EFIAPI* StartImage)(EFI_HANDLE image, UINTN* exitDataSize, char16_t** exitData);
  EFI_STATUS(EFIAPI* Exit)(EFI_HANDLE image, EFI_STATUS status, UINTN exitDataSize, char16_t* exitData);
  EFI_STATUS(EFIAPI* UnloadImage)(EFI_HANDLE image);
  // The key must come from the latest GetMemoryMap. An allocation in between can change the map
  // and make the call fail, so the map has to be fetched again.
  EFI_STATUS(EFIAPI* ExitBootServices)(EFI_HANDLE image, UINTN mapKey);
  EFI_STATUS(EFIAPI* GetNextMonotonicCount)(uint64_t* count);
  // Counts in microseconds, unlike the 100 ns units of SetTimer.
  EFI_STATUS(EFIAPI* Stall)(UINTN microseconds);
  // Zero seconds turns the watchdog off.
  EFI_STATUS(EFIAPI* SetWatchdogTimer)(UINTN seconds, uint64_t code, UINTN dataSize, const char16_t* data);
  EFI_STATUS(EFIAPI* ConnectController)
  (EFI_HANDLE controller, EFI_HANDLE* drivers, const EFI_DEVICE_PATH_PROTOCOL* remaining, BOOLEAN recursive);
  EFI_STATUS(EFIAPI* DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);
  EFI_STATUS(EFIAPI* OpenProtocol)
  (EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent, EFI_HANDLE controller,
   uint32_t attributes);
  EFI_STATUS(EFIAPI* CloseProtocol)
  (EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS(EFIAPI* OpenProtocolInformation)
  (EFI_HANDLE handle, const EFI_GUID* protocol, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count);
  EFI_STATUS(EFIAPI* ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count);
  EFI_STATUS(EFIAPI* LocateHandleBuffer)
  (EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, UINTN* count, EFI_HANDLE** buffer);
  EFI_STATUS(EFIAPI* LocateProtocol)(const EFI_GUID* protocol, void* registration, void** interface);
  // The arguments are pairs of GUID pointer and interface, ended by a null pointer. If one
  // installation fails, those made before it are undone.
  EFI_STATUS(EFIAPI* InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
  EFI_STATUS(EFIAPI* UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);
  EFI_STATUS(EFIAPI* CalculateCrc32)(const void* data, UINTN size, uint32_t* crc);
  void(EFIAPI* CopyMem)(void* destination, const void* source, UINTN size);
  // Size comes before value, the reverse of `memset`.
  void(EFIAPI* SetMem)(void* buffer, UINTN size, uint8_t value);
  EFI_STATUS(EFIAPI* CreateEventEx)
  (uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context, const EFI_GUID* group, EFI_EVENT* event);
};
// A 24-byte header and 44 pointers of 8 bytes make 376. This catches a member added or lost, but
// not two that changed places.
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);
