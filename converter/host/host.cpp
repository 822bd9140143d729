#include "host/host.h"

namespace tonkari {

void Host::messageBox(std::string_view text, Icon icon, std::string_view title) {
  showMessage({std::string(text), std::string(title.empty() ? kAppTitle : title), icon});
}

}  // namespace tonkari
