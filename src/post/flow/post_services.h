// Our instance of the PostServicesProtocol.
#pragma once

#include "platform/uefi/post_services.h"

// What the session publishes as its services. The graphical front end replaces five of the members while it runs.
PostServicesProtocol PostServicesTable();
