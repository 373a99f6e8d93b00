#pragma once
// A table that one thread rebuilds while others read it: the builder fills a fresh copy
// aside and publishes it whole; a reader keeps the copy it took for as long as it needs it.
#include <atomic>
#include <memory>

template <class Table>
class PublishedTable {
 public:
  PublishedTable() : current_(std::make_shared<const Table>()) {}
  std::shared_ptr<const Table> Get() const { return current_.load(); }
  void Publish(std::shared_ptr<const Table> table) { current_.store(std::move(table)); }

 private:
  std::atomic<std::shared_ptr<const Table>> current_;
};
