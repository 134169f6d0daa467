// A server on 127.0.0.1 that never reads: a listener that never accepts, so the kernel completes the
// connection and then takes only what a small receive buffer holds.
#pragma once

#include <asio.hpp>
#include <cstdint>

namespace testing_support {

class DeafListener {
 public:
  DeafListener() {
    acceptor_.open(asio::ip::tcp::v4());
    acceptor_.set_option(asio::socket_base::receive_buffer_size(4096));
    acceptor_.bind(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    acceptor_.listen();
  }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_};
};

}  // namespace testing_support
