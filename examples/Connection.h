// Moves the bytes of a Kiv::Link through a socket.
#pragma once

#include <Kiv/Link.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

/// Returns the result of a system call, or throws its error.
template <class Result>
Result checked(Result result, char const* call) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), call);
  return result;
}

/// A link and the non-blocking stream socket that carries it. The caller keeps both open.
/// Its operations throw when the peer has left, or has sent a bad stream.
class Connection {
 public:
  Connection(Kiv::Link& link, int socket) : link_(link), socket_(socket) {}

  /// Sleeps until there is something to do, and then moves all that the socket takes and has.
  /// Also wakes when the descriptor `other` becomes readable, and tells whether it has.
  bool serve(int other = -1) {
    short const events = link_.output().empty() ? POLLIN : POLLIN | POLLOUT;
    std::array<pollfd, 2> watched{{{socket_, events, 0}, {other, POLLIN, 0}}};
    if (!succeeded(::poll(watched.data(), watched.size(), -1), "poll")) return false;
    send();
    receive();
    return watched[1].revents != 0;
  }

  /// Serves the link until it has nothing left to send.
  void flush() {
    while (!link_.output().empty()) serve();
    if (link_.closed()) throw std::runtime_error(link_.lastError().c_str());
  }

 private:
  void send() {
    for (auto bytes = link_.output(); !bytes.empty(); bytes = link_.output()) {
      ssize_t const count = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (!succeeded(count, "send")) return;
      link_.outputSent(static_cast<std::size_t>(count));  // after a short write, the link offers the rest again
    }
  }

  void receive() {
    std::array<std::byte, 4096> bytes;
    while (true) {
      ssize_t const count = ::recv(socket_, bytes.data(), bytes.size(), 0);
      if (!succeeded(count, "recv")) return;
      if (count == 0) throw std::runtime_error("the peer has left");
      link_.input({bytes.data(), static_cast<std::size_t>(count)});  // may end in the middle of a record
    }
  }

  /// False when the call is to be made again later.
  static bool succeeded(ssize_t result, char const* call) {
    if (result < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    checked(result, call);
    return true;
  }

  Kiv::Link& link_;
  int socket_;
};
