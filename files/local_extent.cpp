#include "files/local_extent.h"

#include <fcntl.h>
#include <unistd.h>

SharedDescriptor::~SharedDescriptor() { ::close(descriptor_); }

std::shared_ptr<const SharedDescriptor> SharedDescriptor::Duplicate(int descriptor) {
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  return std::make_shared<const SharedDescriptor>(copy);
}
