#include "core/mutex.h"

// Failures of these calls can only come from misuse (unlocking a mutex the thread does
// not hold); like the rest of this layer they are not reported.

Mutex::~Mutex() { pthread_mutex_destroy(&mutex_); }

void Mutex::Lock() { pthread_mutex_lock(&mutex_); }

void Mutex::Unlock() { pthread_mutex_unlock(&mutex_); }

bool Mutex::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }
