// Our instance of the PostServicesProtocol.
#pragma once

#include "platform/uefi/post_services.h"

// The graphical front end replaces five of its members while it runs.
extern PostServicesProtocol PostServices;
