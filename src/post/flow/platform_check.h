// The platform's turn before the post wait: it may show what its self-test found, and send the user to setup.
#pragma once

void RunPlatformPostCheck();
