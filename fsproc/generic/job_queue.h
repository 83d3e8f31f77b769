#pragma once

#include <memory>
#include <vector>

#include "core/counting_semaphore.h"
#include "core/mutex.h"
#include "core/thread.h"
#include "fsproc/generic/error.h"

// A bounded ring of jobs served by worker threads, used for write-behind in the processors and
// for compressing, writing and decompressing chunks in the image engine.
//
// Roles: any number of feeding threads call Submit (the image engine's compress workers all feed
// one write queue); its owner calls Finish once the feeders are done. The workers take jobs
// first in, first out and hand each to their Thread's Process, which then owns it. `free_` counts
// the ring slots that may be filled, `jobs_` the queued jobs plus stop signals; a stopping worker
// passes its stop signal on by posting `jobs_` again. The first failure of any worker is kept
// (later ones are dropped), stops every worker and wakes the feeders blocked on a full ring; a
// feeder gets it from its next Submit, the owner from Finish(true). When no worker thread can be
// started at all, Submit processes each job on the feeding thread with the prototype.
namespace resizer {

class JobQueue {
 public:
  // A worker: knows how to process a job. The queue owns its workers.
  class Thread {
   public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread() = default;

    // Processes the job and takes ownership of it; failures are thrown.
    virtual void Process(void* job) = 0;
    // Releases a job that will not be processed; by default a byte array made with new[].
    virtual void Discard(void* job);
    // A new worker like this one, or null when this worker cannot be cloned.
    virtual std::unique_ptr<Thread> Clone();

   protected:
    JobQueue* Queue() const { return queue_; }

   private:
    friend class JobQueue;
    JobQueue* queue_ = nullptr;
  };

  using ThreadFactory = std::unique_ptr<Processor::Thread> (*)();

  // Starts the workers: one per online processor (or the worker limit, and no more than
  // maxWorkers when that is not 0) when the prototype can be cloned, else one; the prototype
  // itself is the last worker. slots (at least 1) bounds the jobs waiting; a count beyond what a
  // semaphore holds throws "Not enough memory".
  JobQueue(std::unique_ptr<Thread> prototype, unsigned slots,
           ThreadFactory makeThread = Processor::CreateThread, unsigned maxWorkers = 0);
  // Finish(false), then releases anything left.
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  // Queues the job, waiting while the ring is full. When a worker has failed, the job goes
  // to Discard and the first failure is thrown as Error. Not to be called after Finish.
  void Submit(void* job);
  // Stops and joins the workers. Without rethrow the jobs not yet taken are discarded first;
  // with rethrow the queued jobs are processed first and a stored failure is then thrown.
  // Does nothing after the first call.
  void Finish(bool rethrow);

  // Worker threads running (0 after Finish, or when none could be started).
  unsigned WorkerCount() const { return static_cast<unsigned>(threads_.size()); }

  // The number of online processors, asked once and kept; at least 1.
  static unsigned OnlineProcessors();

  // Process-wide: the workers a queue with a clonable prototype starts from now on, n exactly
  // (even above the processor count), or one per online processor for 0, the default. For
  // tests and benchmarks that measure or compare worker counts; queues already running keep
  // theirs.
  static void SetWorkerLimit(unsigned n);
  static unsigned WorkerLimit();

 private:
  struct Worker {
    std::unique_ptr<Thread> clone;  // null for the prototype
    std::unique_ptr<Processor::Thread> thread;
  };

  void StartWorkers(ThreadFactory makeThread, unsigned maxWorkers);
  void StartWorker(std::unique_ptr<Thread> clone, ThreadFactory makeThread);
  static int WorkerEntry(void* worker);
  ErrorText RunWorker(Thread* worker);
  bool TakeJob(void** job);
  void StoreFailure(ErrorText message);
  void ProcessOnFeeder(void* job);
  void DiscardQueued();

  std::unique_ptr<Thread> prototype_;
  std::vector<void*> ring_;  // capacity slots + 1: head == tail means empty
  unsigned head_ = 0;        // next slot to fill
  unsigned tail_ = 0;        // next slot to take
  Mutex mutex_;              // over the ring, head, tail and error
  ErrorText error_ = nullptr;
  CountingSemaphore jobs_;
  CountingSemaphore free_;
  std::vector<Worker> threads_;
  bool running_ = true;    // until the first Finish
  bool onFeeder_ = false;  // no worker thread could be started
};

}  // namespace resizer
