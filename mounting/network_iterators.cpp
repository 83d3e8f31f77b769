#include "mounting/network_iterators.h"

#include "core/scoped_mutex.h"
#include "mounting/network_names.h"

using network_names::AsText;
using network_names::kNetName;

LinuxMountManager::LetterIteratorWithNetwork::LetterIteratorWithNetwork() : LetterIterator(0) {
  LetterIterator::next();
  if (last_error == fe_end_of_data) {
    onNet = true;
    last_error = fe_none;
  }
}

void LinuxMountManager::LetterIteratorWithNetwork::next() {
  if (last_error != fe_none) return;
  if (onNet) {
    last_error = fe_end_of_data;
    return;
  }
  LetterIterator::next();
  if (last_error == fe_end_of_data) {
    onNet = true;
    last_error = fe_none;
  }
}

std::unique_ptr<file_identifier> LinuxMountManager::LetterIteratorWithNetwork::get_identifier() {
  if (OnNet()) return std::make_unique<the_identifier>(kNetName, nullptr, 0);
  return LetterIterator::get_identifier();
}

const char16_t* LinuxMountManager::LetterIteratorWithNetwork::get_name() {
  return OnNet() ? kNetName : LetterIterator::get_name();
}

int32_t LinuxMountManager::LetterIteratorWithNetwork::get_type() {
  return OnNet() ? dk_network : LetterIterator::get_type();
}

void LinuxMountManager::SelfIterator::next() {
  if (last_error == fe_none) last_error = fe_not_supported;
}

std::unique_ptr<file_identifier> LinuxMountManager::SelfIterator::get_identifier() {
  return std::make_unique<the_identifier>(name.c_str(), nullptr, 0);
}

template <class Record, LinuxMountManager::file_type Type>
LinuxMountManager::MapIterator<Record, Type>::MapIterator(SambaBrowser& owner, Map& map)
    : browser(owner) {
  ScopedMutex records(browser.browserLock);
  current = map.begin();
  end = map.end();
  TakeName();
}

template <class Record, LinuxMountManager::file_type Type>
void LinuxMountManager::MapIterator<Record, Type>::TakeName() {
  if (current == end) {
    // An empty listing ends at once rather than showing one nameless entry.
    last_error = fe_end_of_data;
    name.clear();
    return;
  }
  name = AsText(current->second.name);
}

template <class Record, LinuxMountManager::file_type Type>
void LinuxMountManager::MapIterator<Record, Type>::next() {
  ScopedMutex records(browser.browserLock);
  if (last_error != fe_none) return;
  if (current != end) ++current;
  TakeName();
}

template <class Record, LinuxMountManager::file_type Type>
const char16_t* LinuxMountManager::MapIterator<Record, Type>::get_name() {
  return last_error == fe_none ? name.c_str() : nullptr;
}

template <class Record, LinuxMountManager::file_type Type>
std::unique_ptr<file_identifier> LinuxMountManager::MapIterator<Record, Type>::get_identifier() {
  const char16_t* text = get_name();
  return text ? std::make_unique<the_identifier>(text, nullptr, 0) : nullptr;
}

template class LinuxMountManager::MapIterator<SambaBrowser::WorkgroupInfo, dk_workgroup>;
template class LinuxMountManager::MapIterator<SambaBrowser::HostInfo, dk_host>;
template class LinuxMountManager::MapIterator<SambaBrowser::ShareInfo, dk_share>;
