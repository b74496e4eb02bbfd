// Where firmware enters an image: static constructors, the module's own entry, and static destructors if it unloads.
#include <span>
#include <utility>

#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/loaded_image.h"

using Constructor = void (*)();
extern "C" const Constructor constructorsBegin[], constructorsEnd[];  // Placed by image.ld.

namespace {

struct Destructor {
  void (*destroy)(void* object);
  void* object;
  Destructor* earlier;
};

Destructor* latestDestructor;

void RunDestructors() {
  // Each node is unlinked before its call, so an object registered by a running destructor becomes
  // the head and is destroyed next. The newest goes first, the reverse of construction.
  while (const Destructor* destructor = latestDestructor) {
    latestDestructor = destructor->earlier;
    destructor->destroy(destructor->object);
    delete destructor;
  }
}

// Firmware loads an application's code into memory of type EfiLoaderCode and a driver's into other
// types.
bool IsApplication(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  return loaded && loaded->ImageCodeType == EfiLoaderCode;
}

}  // namespace

extern "C" {

void* __dso_handle;

int __cxa_atexit(void (*destroy)(void*), void* object, void*) {
  latestDestructor = new Destructor{destroy, object, latestDestructor};
  return 0;
}

EFI_STATUS EFIAPI ImageStart(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  // Comes before the constructors so that they can already reach firmware.
  SetFirmwareTables(image, systemTable);
  for (const Constructor construct : std::span(constructorsBegin, constructorsEnd)) construct();
  const EFI_STATUS status = ModuleEntryPoint(image, systemTable);
  // A driver that succeeds stays resident and still needs its static objects; a failed image or a
  // finished application is about to be unloaded.
  if (IsError(status) || IsApplication(image)) RunDestructors();
  return status;
}

}  // extern "C"
