#include "output/shown_source.h"

#include <cstdio>

namespace tonkari {

void ShownSource::replace(const std::string& path) {
  if (path != path_) discard();
  path_ = path;
}

void ShownSource::discard() {
  if (!path_.empty()) std::remove(path_.c_str());
  path_.clear();
}

}  // namespace tonkari
