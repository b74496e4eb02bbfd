// The Unicode collation protocol.
#pragma once

namespace sandbox {

void InstallCollation();

}  // namespace sandbox
