// The operating-system host of this platform, for front ends to derive from.
#pragma once

#ifdef _WIN32
#include "host/windows_host.h"
#else
#include "host/posix_host.h"
#endif

namespace tonkari {

#ifdef _WIN32
using SystemHost = WindowsHost;
#else
using SystemHost = PosixHost;
#endif

}  // namespace tonkari
