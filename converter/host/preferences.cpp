/*
 * Looks a stored text up by name; an empty text still counts as found.
 */
#include "host/preferences.h"

namespace tonkari {

std::optional<std::string> InMemoryPreferences::read(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace tonkari
