#include "post/boot/boot_manager.h"

namespace {

BootManager manager;

}  // namespace

BootManager& CurrentBootManager() { return manager; }
