#pragma once
// A table that one thread rebuilds while others read it: the builder fills a fresh copy
// aside and publishes it whole; a reader keeps the copy it took for as long as it needs it.
// The hand-over is a pointer copy under a lock of its own: the thread checker reports the
// standard library's atomic shared pointer of this compiler, a plain lock it can follow.
#include <memory>
#include <mutex>

template <class Table>
class PublishedTable {
 public:
  PublishedTable() : current_(std::make_shared<const Table>()) {}
  std::shared_ptr<const Table> Get() const {
    std::lock_guard lock(m_);
    return current_;
  }
  void Publish(std::shared_ptr<const Table> table) {
    std::lock_guard lock(m_);
    current_.swap(table);   // the old table is let go outside the lock
  }

 private:
  mutable std::mutex m_;
  std::shared_ptr<const Table> current_;
};
