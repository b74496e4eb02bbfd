// The members of the PostServicesProtocol that the power-on session publishes.
#pragma once

#include "platform/uefi/post_services.h"

// What the session publishes as its services. The graphical front end replaces five of the members while it runs.
PostServicesProtocol PostServicesTable();
