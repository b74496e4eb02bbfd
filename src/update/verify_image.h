// The check that a download passes before anything is done with it.
#pragma once

#include "update/net/download_check.h"

// Succeeds when the image holds an update driver that passes VerifyAuthenticode against UPDATE_CERTIFICATE.
const DownloadCheck& UpdateImageCheck();
