// The setup entry's composer: it joins the pages that are assembled on top to the features and rows beneath them.
#pragma once

#include "pages/menu/setup_composer.h"

// The one that GraphicalSetupEntry hands to each run.
const SetupComposer& PagesComposer();
