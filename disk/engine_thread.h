#pragma once
// Which thread may drive the engine. The engine has no lock of its own: one thread at a time
// calls da_command and da_query. While a commit replays the journal its worker holds the engine;
// the thread that answers one of the worker's hook calls (the GUI thread showing a question, under
// the callback lock) borrows it for that answer. Any other thread that calls in meanwhile breaks
// the rule: builds with assertions (the test builds) report both thread names and stop. The
// cancel command is the one call any thread may make at any time; it never reaches the check.
//
// Holding and lending nest on their own thread; both are cheap enough for every engine call.

#include <string>

// Marks the calling thread as the engine's holder until the matching release.
void da_hold_engine();
void da_release_engine();

// Marks the calling thread as answering for the holder until the matching return.
void da_borrow_engine();
void da_return_engine();

struct engine_hold_scope {
  engine_hold_scope() { da_hold_engine(); }
  ~engine_hold_scope() { da_release_engine(); }
  engine_hold_scope(const engine_hold_scope&) = delete;
  engine_hold_scope& operator=(const engine_hold_scope&) = delete;
};

struct engine_borrow_scope {
  engine_borrow_scope() { da_borrow_engine(); }
  ~engine_borrow_scope() { da_return_engine(); }
  engine_borrow_scope(const engine_borrow_scope&) = delete;
  engine_borrow_scope& operator=(const engine_borrow_scope&) = delete;
};

// The holder's thread name; empty while nobody holds the engine.
std::string da_engine_holder_name();

// Called by the engine's entry points: reports a call from a thread that neither holds nor borrows
// the engine while another thread holds it. Does nothing in builds without assertions.
void da_check_engine_thread();

// What a caught call does: the default prints both names and aborts. Tests replace it to watch.
using engine_thread_violation_handler = void (*)(const std::string& holder,
                                                 const std::string& caller);
engine_thread_violation_handler set_engine_thread_violation_handler(
    engine_thread_violation_handler handler);
