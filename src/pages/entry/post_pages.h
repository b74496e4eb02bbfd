// The pages' side of what the power-on code asks of them, which the driver's entry hands to the power-on session.
#pragma once

#include "post/post_pages.h"

PostPages& PagesForPost();
