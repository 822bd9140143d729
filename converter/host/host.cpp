/*
 * Gives hosts a default wait and a message box that settles the title before calling their own
 * showMessage.
 */
#include "host/host.h"

#include <thread>

namespace tonkari {

void Host::waitForExit(ProcessId, std::chrono::milliseconds most) {
  std::this_thread::sleep_for(most);
}

void Host::messageBox(std::string_view text, Icon icon, std::string_view title) {
  showMessage({std::string(text), std::string(title.empty() ? kAppTitle : title), icon});
}

}  // namespace tonkari
