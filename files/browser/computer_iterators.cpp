#include "files/browser/computer_iterators.h"

#include "files/browser/computer_browser.h"

ComputerSelfIterator::ComputerSelfIterator(ComputerRecord* computer) { StandOn(computer); }

ComputerSelfIterator::~ComputerSelfIterator() { StandOn(nullptr); }

void ComputerSelfIterator::StandOn(ComputerRecord* computer) {
  if (computer) computer->AddRef();
  if (computer_) computer_->Release();
  computer_ = computer;
}

void ComputerSelfIterator::next() {
  if (last_error == fe_none) last_error = fe_not_supported;
}

std::unique_ptr<file_identifier> ComputerSelfIterator::get_identifier() {
  if (!computer_) {
    last_error = fe_end_of_data;
    return nullptr;
  }
  return std::make_unique<ComputerIdentifier>(computer_);
}

const char16_t* ComputerSelfIterator::get_name() {
  if (last_error != fe_none || !computer_) return nullptr;
  char host[256];
  if (!computer_->address.NumericHost(host, sizeof host)) return nullptr;
  text_.clear();
  for (const char* c = host; *c; ++c) text_.push_back(char16_t(uint8_t(*c)));
  return text_.c_str();
}

const char16_t* ComputerSelfIterator::get_display_name() {
  if (last_error != fe_none || !computer_) return nullptr;
  const Processor::String& name = computer_->name;
  display_.assign(name.getBuffer(), size_t(name.length()));
  return display_.c_str();
}

int32_t ComputerSelfIterator::get_type() { return dk_host; }

ComputerIterator::ComputerIterator(BrowserState* state)
    : ComputerSelfIterator(nullptr), state_(state) {
  state_->AddRef();
  position_ = state_->computers.begin();
  end_ = state_->computers.end();
  if (position_ == end_)
    last_error = fe_end_of_data;
  else
    StandOn(*position_);
}

ComputerIterator::~ComputerIterator() {
  StandOn(nullptr);
  state_->Release();
}

void ComputerIterator::next() {
  if (last_error != fe_none) return;
  if (position_ != end_) ++position_;
  if (position_ == end_) {
    StandOn(nullptr);
    last_error = fe_end_of_data;
    return;
  }
  StandOn(*position_);
}

void RootSelfIterator::next() {
  if (last_error == fe_none) last_error = fe_not_supported;
}

int32_t RootSelfIterator::get_type() { return dk_network; }

NullIterator::NullIterator() { last_error = fe_end_of_data; }

void NullIterator::next() { last_error = fe_end_of_data; }
