#include "files/browser/computer_browser.h"

#include <string>

#include "files/browser/computer_iterators.h"

namespace {

bool IsName(const char16_t* name, std::u16string_view text) {
  return name && std::u16string_view(name) == text;
}

}  // namespace

ComputerBrowser::ComputerBrowser(uint32_t port) : state_(new BrowserState(port)) {}

ComputerBrowser::ComputerBrowser(BrowserState* state) : state_(state) { state_->AddRef(); }

ComputerBrowser::ComputerBrowser(const ComputerBrowser& other)
    : file_object(other), i_dir(other), state_(other.state_) {
  state_->AddRef();
}

ComputerBrowser::~ComputerBrowser() { state_->Release(); }

std::unique_ptr<si_file> ComputerBrowser::open_file(const char16_t*, bool) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<si_file> ComputerBrowser::open_file_at(iterator&, bool) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<si_file> ComputerBrowser::open_file_by_id(const file_identifier&, bool) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> ComputerBrowser::open_dir(const char16_t* name) {
  if (!IsName(name, u".")) {
    last_error = fe_not_supported;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<ComputerBrowser>(state_);
}

std::unique_ptr<i_dir> ComputerBrowser::open_dir_at(iterator& at) {
  auto* on = dynamic_cast<ComputerSelfIterator*>(&at);
  if (!on || on->last_error != fe_none || !on->computer()) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<ComputerSubdir>(state_, on->computer());
}

std::unique_ptr<i_dir> ComputerBrowser::open_dir_by_id(const file_identifier& id) {
  auto* computer = dynamic_cast<const ComputerIdentifier*>(&id);
  if (!computer || !computer->computer()) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<ComputerSubdir>(state_, computer->computer());
}

std::unique_ptr<i_dir> ComputerBrowser::open_path(const char16_t**) {
  last_error = fe_none;
  return std::make_unique<ComputerBrowser>(state_);
}

std::unique_ptr<i_dir::iterator> ComputerBrowser::iterate() {
  last_error = fe_none;
  return std::make_unique<ComputerIterator>(state_);
}

std::unique_ptr<i_dir::iterator> ComputerBrowser::iterate_at(const char16_t* name) {
  std::string text;
  for (const char16_t* c = name; c && *c; ++c) {
    if (*c >= 0x80) {
      last_error = fe_not_found;
      return nullptr;
    }
    text.push_back(char(*c));
  }
  ComputerRecord probe;
  probe.address = SocketAddress::FromText(name ? text.c_str() : nullptr);
  const auto found =
      probe.address.empty() ? state_->computers.end() : state_->computers.find(&probe);
  if (found == state_->computers.end()) {
    last_error = fe_not_found;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<ComputerSelfIterator>(*found);
}

std::unique_ptr<i_dir::iterator> ComputerBrowser::iterate_at_id(const file_identifier& id) {
  auto* computer = dynamic_cast<const ComputerIdentifier*>(&id);
  if (!computer || !computer->computer()) {
    last_error = fe_not_found;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<ComputerSelfIterator>(computer->computer());
}

std::unique_ptr<i_dir::iterator> ComputerBrowser::self_iterator() {
  last_error = fe_none;
  return std::make_unique<RootSelfIterator>();
}

int32_t ComputerBrowser::compare_dir(i_dir& other) {
  auto* browser = dynamic_cast<ComputerBrowser*>(&other);
  if (!browser || browser->state_ != state_) return 2;
  return dynamic_cast<ComputerSubdir*>(browser) ? 1 : 0;
}

int32_t ComputerBrowser::compare_ids(const file_identifier& a, const file_identifier& b) {
  auto* x = dynamic_cast<const ComputerIdentifier*>(&a);
  auto* y = dynamic_cast<const ComputerIdentifier*>(&b);
  return CompareComputerAddresses(x ? x->computer() : nullptr, y ? y->computer() : nullptr);
}

ComputerSubdir::ComputerSubdir(BrowserState* state, ComputerRecord* computer)
    : ComputerBrowser(state), computer_(computer) {
  computer_->AddRef();
}

ComputerSubdir::ComputerSubdir(const ComputerSubdir& other)
    : file_object(other), ComputerBrowser(other), computer_(other.computer_) {
  computer_->AddRef();
}

ComputerSubdir::~ComputerSubdir() { computer_->Release(); }

std::unique_ptr<i_dir> ComputerSubdir::open_dir(const char16_t* name) {
  if (IsName(name, u".")) {
    last_error = fe_none;
    return std::make_unique<ComputerSubdir>(*this);
  }
  if (IsName(name, u"..")) {
    last_error = fe_none;
    return std::make_unique<ComputerBrowser>(state_);
  }
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> ComputerSubdir::open_path(const char16_t**) {
  last_error = fe_none;
  return std::make_unique<ComputerSubdir>(*this);
}

std::unique_ptr<i_dir::iterator> ComputerSubdir::iterate() {
  last_error = fe_none;
  return std::make_unique<NullIterator>();
}

std::unique_ptr<i_dir::iterator> ComputerSubdir::self_iterator() {
  last_error = fe_none;
  return std::make_unique<ComputerSelfIterator>(computer_);
}

int32_t ComputerSubdir::compare_dir(i_dir& other) {
  auto* subdir = dynamic_cast<ComputerSubdir*>(&other);
  return subdir && subdir->computer_ == computer_ ? 0 : 2;
}

void ComputerSubdir::control(control_request* request) {
  if (!request || request->code != files::kSpwd) {
    last_error = fe_not_supported;
    return;
  }
  const auto* credentials = static_cast<const spwd_request*>(request);
  computer_->user = Processor::String(credentials->user ? credentials->user : u"");
  computer_->password = Processor::String(credentials->password ? credentials->password : u"");
  last_error = fe_none;
}

ComputerIdentifier::ComputerIdentifier(ComputerRecord* computer) : computer_(computer) {
  computer_->AddRef();
}

ComputerIdentifier::~ComputerIdentifier() { computer_->Release(); }

std::unique_ptr<file_identifier> ComputerIdentifier::clone() const {
  return std::make_unique<ComputerIdentifier>(computer_);
}

bool ComputerIdentifier::IsAnswering() const { return computer_->answered; }

void ComputerIdentifier::GetAddress(SocketAddress& address) const { address = computer_->address; }
