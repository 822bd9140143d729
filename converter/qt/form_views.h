#pragma once

namespace tonkari {
class QtHost;
}

// Registers the dialog of every modal form with the host.
void RegisterFormViews(tonkari::QtHost& host);
